// The browser overlay against a scripted page: the engine runs its browser
// branches natively, and every text the page receives is checked.
#include "web_dom_overlay.h"

#include "engine_fixture.h"
#include "fake_browser_page.h"
#include "json_text.h"

#include <gmock/gmock.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the text as a quoted JSON string, so that expected payloads can be written in readable
// Hangul although the payload itself carries escapes.
std::string esc(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

// The members of a top-level JSON object text, each as `"key": value`, so
// that a mismatch shows which member differs.
std::vector<std::string> members(const std::string& text) {
    // Walks the text between the outer braces and cuts at commas outside strings and nested
    // brackets: {"a": [1, 2], "b": "x, y"} gives "a": [1, 2] and "b": "x, y". The last member has
    // no comma after it and is added at the end.
    std::vector<std::string> out;
    int depth = 0;
    bool in_string = false;
    std::string current;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            current += c;
            // An escaped character is taken along with its backslash, so that \" does not end the
            // string.
            if (c == '\\') {
                current += text[++i];
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(current);
            current.clear();
            ++i;  // the space after the comma
            continue;
        }
        current += c;
    }
    out.push_back(current);
    return out;
}

// The eight modal members as sent while no modal is shown. They close the payload after toastText,
// so the tests append only the final brace.
const std::string kNoModal =
    R"("modalKicker": "", "modalTitle": "", "modalBody": "", "modalLines": [], )"
    R"("primaryAction": "", "primaryLabel": "", "secondaryAction": "", "secondaryLabel": "")";

// A page that rejects every state it is given, and fails on reading an action only when told to;
// otherwise its action queue works as in the base class.
class ThrowingPage : public FakeBrowserPage {
  public:
    int set_state_calls = 0;
    bool throw_on_consume = false;
    void set_state(const std::string& /*json*/) override {
        // Counted before the throw, so that failed calls show up in the number.
        ++set_state_calls;
        throw std::runtime_error("page rejected the state");
    }
    std::optional<std::string> consume_action() override {
        if (throw_on_consume) {
            throw std::runtime_error("page failed");
        }
        return FakeBrowserPage::consume_action();
    }
};

class OverlayTest : public EngineTest {
  protected:
    void make_game() override {
        EngineTest::make_game();
        // The web flag is set before the overlay goes in; the desktop test below leaves it alone
        // and its game ignores the page.
        game->_web_build = true;
        overlay = install_web_dom_overlay(*game, "kestro_67");
    }

    void TearDown() override {
        overlay.reset();
        EngineTest::TearDown();
    }

    // The payload of the frame drawn last.
    std::string frame_text() const {
        // Builds the text straight from the game and the capture, past the bridge, so it is
        // current even when the bridge had nothing new to send.
        return json_text(payload_json(_build_payload(*game, &overlay->_relko_overlay_capture)));
    }
    // Needs at least one state sent before, since back() on an empty list is undefined.
    const std::string& last_sent() const { return page.states.back(); }

    // Starts level 1 from the page's menu, as the player would.
    void start_from_page() {
        // The word waits in the queue until a frame takes it; the same frame also sends the first
        // question, so last_sent() is current on return.
        page.pending_actions.push_back("start");
        frame();
    }

    // Answers and runs the feedback out, so that on return the game is at the next question or at
    // the end of the level, and that screen has been sent.
    void answer(int index) {
        game->_handle_choice(index);
        while (game->state == GAME_STATES.FEEDBACK) {
            frame();
        }
    }

    // Declared before the guard that takes its address, so it is built first and destroyed last.
    // Both exist before SetUp runs, so the page is in place when the game is made.
    FakeBrowserPage page;
    ScopedBrowserPage installed{&page};
    std::shared_ptr<WebOverlay> overlay;
};

// ---- installation ----------------------------------------------------------

TEST_F(EngineTest, DesktopBuildLeavesTheGameUntouched) {
    FakeBrowserPage page;
    ScopedBrowserPage installed(&page);
    ChoiceGame& same = apply_web_dom_overlay(*game, "kestro_67");
    EXPECT_EQ(&same, game.get());
    // The space key starts the game, so the later "menu" word has a running game to disturb; it
    // stays in the queue because no one reads it.
    push_key(SDLK_SPACE);
    frames(3);
    page.pending_actions.push_back("menu");
    frame();
    EXPECT_THAT(page.states, IsEmpty());
    EXPECT_EQ(page.pending_actions.size(), 1u);
    EXPECT_EQ(game->state, GAME_STATES.PLAYING);
}

// ---- payloads --------------------------------------------------------------

TEST_F(OverlayTest, FirstQuestionPayloadMatchesTheWorkedExample) {
    start_from_page();
    ASSERT_EQ(game->state, GAME_STATES.PLAYING);
    ASSERT_FALSE(trial().images.empty());  // a counting question: no question text block
    // The option boxes are 139 apart (328 + 139 = 467) and 115 high, which leaves 24 between
    // neighbours.
    const std::vector<int> tops = {328, 467, 606, 745};
    std::string blocks;
    for (int i = 0; i < 4; ++i) {
        blocks += std::string(i ? ", " : "") + R"({"x": 160, "y": )" + std::to_string(tops[i]) +
                  R"(, "w": 1120, "h": 115, "text": )" + esc(trial().options[i]) +
                  R"(, "fontSize": 49, "fontWeight": 800, "color": "#30323e", )"
                  R"("paddingX": 14, "paddingY": 8, "lineHeight": 1.15})";
    }
    const std::string expected =
        R"({"menuVisible": false, "hudVisible": true, "modalVisible": false, )"
        R"("blockPointer": false, "leftLines": ["\ub2e8\uacc4 1", "\ubb38\ud56d 1 / 5"], )"
        R"("rightLines": ["\uc810\uc218 0"], "centerLine": )" +
        esc("알맞은 것을 골라 주세요.") + R"(, "contentBlocks": [)" + blocks +
        R"(], "toastText": "", )" + kNoModal + "}";
    // Compared by member first, so that a failure names the member, then as a whole, which also
    // fixes the separators and the braces.
    EXPECT_EQ(members(last_sent()), members(expected));
    EXPECT_EQ(last_sent(), expected);
}

TEST_F(OverlayTest, FeedbackChangesOnlyScoreAndToastAndEndsWithTheTimer) {
    start_from_page();
    const std::vector<std::string> question = members(last_sent());
    game->_handle_choice(correct());
    frame();
    std::vector<std::string> expected = question;
    // Indices follow the order of the payload: 4 is leftLines, 5 rightLines, 8 toastText and 9
    // modalKicker. A member added to the payload shifts those after it.
    expected[5] = R"("rightLines": ["\uc810\uc218 1"])";
    expected[8] = R"("toastText": )" + esc("맞았습니다.");
    EXPECT_EQ(members(last_sent()), expected);

    // Starts at 1 for the frame drawn above, which already showed the toast.
    int toast_frames = 1;
    while (game->state == GAME_STATES.FEEDBACK) {
        frame();
        if (game->state == GAME_STATES.FEEDBACK) {
            EXPECT_EQ(members(frame_text())[8], expected[8]);
            ++toast_frames;
        }
    }
    EXPECT_EQ(toast_frames, FPS - 1);  // the timer's last tick already shows the next question
    EXPECT_EQ(members(last_sent())[8], R"("toastText": "")");
    EXPECT_EQ(members(last_sent())[4], R"("leftLines": ["\ub2e8\uacc4 1", "\ubb38\ud56d 2 / 5"])");
}

TEST_F(OverlayTest, WrongAnswerChangesOnlyTheToast) {
    start_from_page();
    // The score line stays in the expected list untouched: a wrong answer adds no point, so only
    // member 8 is replaced.
    std::vector<std::string> expected = members(last_sent());
    game->_handle_choice(wrong());
    frame();
    expected[8] = R"("toastText": )" + esc("큰 돈부터 차례로 세어 보세요.");
    EXPECT_EQ(members(last_sent()), expected);
}

TEST_F(OverlayTest, MenuPayload) {
    frame();
    EXPECT_EQ(last_sent(),
              R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, )"
              R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
              R"("contentBlocks": [], "toastText": "", )" +
                  kNoModal + "}");
}

TEST_F(OverlayTest, LevelCompletePayloadCarriesTheLevelScore) {
    start_from_page();
    // Four right answers and one wrong one make the 4 / 5 expected below.
    for (const bool right : {true, true, false, true, true}) {
        answer(right ? correct() : wrong());
    }
    ASSERT_EQ(game->state, GAME_STATES.LEVEL_COMPLETE);
    EXPECT_EQ(last_sent(),
              R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, )"
              R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
              R"("contentBlocks": [], "toastText": "", "modalKicker": "ROUND CLEAR", )"
              R"("modalTitle": )" +
                  esc("단계를 마쳤습니다") + R"(, "modalBody": )" +
                  esc("다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.") +
                  R"(, "modalLines": [)" + esc("이번 단계 점수 4 / 5") +
                  R"(], "primaryAction": "next", "primaryLabel": )" + esc("다음 단계") +
                  R"(, "secondaryAction": "menu", "secondaryLabel": )" + esc("메인으로") + "}");
}

TEST_F(OverlayTest, GameCompleteAndGuidePayloads) {
    game->total_score = 87;
    game->total_trials = 100;
    game->state = std::string(GAME_STATES.GAME_COMPLETE);
    frame();
    // The nine members before the modal ones, the same for both screens here.
    const std::string no_hud =
        R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, )"
        R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
        R"("contentBlocks": [], "toastText": "", )";
    EXPECT_EQ(last_sent(), no_hud + R"("modalKicker": "COMPLETE", "modalTitle": )" +
                               esc("모든 단계를 마쳤습니다") + R"(, "modalBody": )" +
                               esc("메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.") +
                               R"(, "modalLines": [)" + esc("전체 점수 87 / 100") +
                               R"(], "primaryAction": "menu", "primaryLabel": )" + esc("메인으로") +
                               R"(, "secondaryAction": "", "secondaryLabel": ""})");

    // The LICENSE state is the one that shows the guide. Its text is not sent in modalLines, which
    // stays empty.
    game->state = std::string(GAME_STATES.LICENSE);
    frame();
    EXPECT_EQ(last_sent(), no_hud + R"("modalKicker": "GUIDE", "modalTitle": )" + esc("게임 안내") +
                               R"(, "modalBody": )" +
                               esc("메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.") +
                               R"(, "modalLines": [], "primaryAction": "menu", "primaryLabel": )" +
                               esc("메인으로") +
                               R"(, "secondaryAction": "", "secondaryLabel": ""})");
}

TEST_F(OverlayTest, PayloadFallsBackWhenNothingWasCaptured) {
    game->start_level(0);
    // Filled by hand with a toast and a HUD record but no modal, so the modal texts below have to
    // come from the fallback for the state.
    OverlayCapture captured;
    captured.toast = "맞았습니다.";
    captured.hud = HudRecord{{"a"}, "b", {"c"}};

    game->state = std::string(GAME_STATES.LEVEL_COMPLETE);
    Payload p = _build_payload(*game, &captured);
    EXPECT_EQ(p.toastText, "");  // a toast outside play is not sent
    EXPECT_FALSE(p.hudVisible);
    EXPECT_THAT(p.leftLines, ElementsAre("a"));  // the HUD record is sent as captured
    EXPECT_EQ(p.modalTitle, "단계를 마쳤습니다");
    EXPECT_THAT(p.modalLines, IsEmpty());

    // Moves the level manager alone: game->start_level would also leave the LEVEL_COMPLETE state.
    // On the last level the fallback picks the closing title and button.
    game->level_manager->start_level(TOTAL_LEVELS - 1);
    // With no capture at all the HUD members come out empty instead of failing.
    p = _build_payload(*game, nullptr);
    EXPECT_EQ(p.modalTitle, "마지막 단계를 마쳤습니다");
    EXPECT_EQ(p.primaryLabel, "마무리 보기");
    EXPECT_THAT(p.leftLines, IsEmpty());
    EXPECT_EQ(p.centerLine, "");

    game->state = std::string(GAME_STATES.GAME_COMPLETE);
    p = _build_payload(*game, nullptr);
    EXPECT_EQ(p.modalKicker, "COMPLETE");
    EXPECT_THAT(p.modalLines, IsEmpty());

    // The same capture as at the start, now in a state of play: the toast that was held back is
    // sent and the HUD shows.
    game->state = std::string(GAME_STATES.FEEDBACK);
    p = _build_payload(*game, &captured);
    EXPECT_EQ(p.toastText, "맞았습니다.");
    EXPECT_TRUE(p.hudVisible);
    EXPECT_FALSE(p.modalVisible);
    EXPECT_FALSE(p.blockPointer);
}

// ---- renderer capture ------------------------------------------------------

TEST_F(OverlayTest, RendererOperationsCaptureInsteadOfDrawing) {
    game->start_level(0);
    UIRenderer& ui = *game->ui_renderer;
    // A reference to the live capture, so each check below sees what the draw call just before it
    // recorded.
    OverlayCapture& captured = overlay->_relko_overlay_capture;

    // The menu leaves no record; the payload tells the page about it through menuVisible.
    ui.draw_menu();
    EXPECT_FALSE(captured.hud || captured.modal || !captured.toast.empty());

    // A centre or right side that is not given is recorded as an empty text or an empty list.
    ui.draw_top_bar({"단계 1"}, std::nullopt, std::nullopt);
    EXPECT_EQ(captured.hud, (HudRecord{{"단계 1"}, "", {}}));
    ui.draw_top_bar({"l1", "l2"}, "가운데", Lines{"r"});
    EXPECT_EQ(captured.hud, (HudRecord{{"l1", "l2"}, "가운데", {"r"}}));

    ui.draw_feedback("맞았습니다.", COLORS.SUCCESS);
    EXPECT_EQ(captured.toast, "맞았습니다.");

    // The scroll offset leaves no trace in the record: 7 gives the same modal as the plain
    // _capture_license().
    ui.draw_license(7);
    EXPECT_EQ(captured.modal, _capture_license());

    // A later modal replaces the earlier one, so the guide recorded above is gone.
    ui.draw_game_complete({"전체 점수 3 / 5"});
    EXPECT_EQ(captured.modal->modalKicker, "COMPLETE");
    EXPECT_THAT(captured.modal->modalLines, ElementsAre("전체 점수 3 / 5"));

    // The flag the renderer passes decides the variant, not the level.
    ui.draw_level_complete({"이번 단계 점수 5 / 5"}, true);
    EXPECT_EQ(captured.modal->modalTitle, "마지막 단계를 마쳤습니다");
    EXPECT_THAT(captured.modal->modalLines, ElementsAre("이번 단계 점수 5 / 5"));

    // Nothing drawn on the canvas by any of them: it is still untouched.
    SDL_Surface* screen = game->screen.get();
    // Filled with 0 so that any painting in another colour would show in the samples.
    SDL_FillRect(screen, nullptr, 0);
    ui.draw_level_complete({"x"}, false);
    ui.draw_license(0);
    ui.draw_top_bar({"a"}, "b", Lines{"c"});
    ui.draw_feedback("x", COLORS.ERROR);
    const auto* pixels = static_cast<const Uint32*>(screen->pixels);
    // Reads the pixels as one unbroken run and samples every 997th.
    for (int i = 0; i < screen->w * screen->h; i += 997) {
        ASSERT_EQ(pixels[i], 0u);
    }
}

// Without the last argument the current level decides between the ordinary and the closing
// variant; when it is given, it wins over the level in both directions. Lines that are not given
// leave modalLines empty.
TEST_F(OverlayTest, LevelCompleteArgumentForms) {
    game->start_level(0);
    const Lines lines{"이번 단계 점수 2 / 5"};
    EXPECT_EQ(_capture_level_complete(*game).modalTitle, "단계를 마쳤습니다");
    EXPECT_THAT(_capture_level_complete(*game).modalLines, IsEmpty());
    EXPECT_THAT(_capture_level_complete(*game, lines).modalLines, ElementsAre(lines[0]));
    EXPECT_EQ(_capture_level_complete(*game, lines, true).modalTitle, "마지막 단계를 마쳤습니다");

    game->level_manager->start_level(TOTAL_LEVELS - 1);
    EXPECT_EQ(_capture_level_complete(*game).modalTitle, "마지막 단계를 마쳤습니다");
    EXPECT_EQ(_capture_level_complete(*game, lines).primaryLabel, "마무리 보기");
    EXPECT_EQ(_capture_level_complete(*game, lines, false).modalTitle, "단계를 마쳤습니다");
    EXPECT_EQ(_capture_level_complete(*game, lines, false).secondaryAction, "menu");

    EXPECT_THAT(_capture_game_complete().modalLines, IsEmpty());
    EXPECT_THAT(_capture_game_complete(Lines{"a", "b"}).modalLines, ElementsAre("a", "b"));
    EXPECT_EQ(_capture_game_complete().secondaryAction, "");
}

// The helpers have to answer even when the game's managers are gone. With the catalogue there, its
// answer counts, even for an unknown key; without it the given default is used, or the key itself
// when there is no default.
TEST_F(OverlayTest, SharedHelpersFallBack) {
    EXPECT_EQ(_safe_text(std::nullopt), "");
    EXPECT_EQ(_safe_text(std::string("글")), "글");
    EXPECT_EQ(_lang_text(*game, "score", "기본"), "점수");
    EXPECT_EQ(_lang_text(*game, "no_such_key", "기본"), "no_such_key");  // the catalogue answers
    EXPECT_FALSE(_safe_is_last(*game));

    // From here on both managers are null, which each call below has to survive.
    game->language_manager.reset();
    game->level_manager.reset();
    EXPECT_EQ(_lang_text(*game, "score"), "score");
    EXPECT_EQ(_lang_text(*game, "score", "점수"), "점수");
    EXPECT_FALSE(_safe_is_last(*game));
    // No capture is registered for any game, so the lookup gives nothing.
    EXPECT_FALSE(_capture_game_info("kestro_67", *game, LevelInfo{}));
    EXPECT_TRUE(GAME_INFO_CAPTURES.empty());
    _advance_level(*game);  // no level manager: nothing happens
    _restart_current(*game);
    EXPECT_EQ(game->state, GAME_STATES.MENU);
}

// ---- page actions ----------------------------------------------------------

TEST_F(OverlayTest, EveryWordActsOnlyInItsStates) {
    struct Row {
        std::string_view state;
        std::string word;
        bool acts;
        std::string_view then;
    };
    // Crosses every state with six words. The match is exact, so "START" and the empty word do
    // nothing, and "restart" acts in no state.
    const auto& S = GAME_STATES;
    std::vector<Row> rows;
    for (const std::string_view state : S.values()) {
        rows.push_back({state, "start", state == S.MENU, S.PLAYING});
        rows.push_back({state, "next", state == S.LEVEL_COMPLETE, S.PLAYING});
        rows.push_back({state, "menu",
                        state == S.LEVEL_COMPLETE || state == S.GAME_COMPLETE || state == S.LICENSE,
                        S.MENU});
        rows.push_back({state, "restart", false, state});
        rows.push_back({state, "START", false, state});
        rows.push_back({state, "", false, state});
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.state) + " + '" + row.word + "'");
        // Each row starts from a fresh level and only then has its state overwritten, so the
        // effect of the row before does not carry over.
        game->start_level(0);
        game->state = std::string(row.state);
        const int focus_before = page.focus_calls;
        EXPECT_EQ(_handle_action(*game, row.word, overlay->bridge), row.acts);
        EXPECT_EQ(game->state, row.acts ? row.then : row.state);
        // A word that acts gives the canvas the focus exactly once; a refused word leaves the
        // focus alone.
        EXPECT_EQ(page.focus_calls - focus_before, row.acts ? 1 : 0);
    }
    EXPECT_FALSE(_handle_action(*game, std::nullopt, overlay->bridge));
}

// Levels count from 0 inside the game and from 1 on the page, so level index 1 appears as 2 in the
// left lines.
TEST_F(OverlayTest, NextGoesToTheFollowingLevel) {
    game->start_level(0);
    game->state = std::string(GAME_STATES.LEVEL_COMPLETE);
    page.pending_actions.push_back("next");
    frame();
    EXPECT_EQ(game->level_manager->get_current_level(), 1);
    EXPECT_EQ(game->state, GAME_STATES.PLAYING);
    EXPECT_EQ(members(last_sent())[4], R"("leftLines": ["\ub2e8\uacc4 2", "\ubb38\ud56d 1 / 5"])");
}

TEST_F(OverlayTest, NextAfterTheLastLevelCompletesTheGame) {
    // The last level has the index TOTAL_LEVELS - 1. Advancing from it starts no level but ends
    // the game and writes the session as "completed", against "stopped" for one left early.
    game->start_level(TOTAL_LEVELS - 1);
    game->state = std::string(GAME_STATES.LEVEL_COMPLETE);
    _advance_level(*game);
    EXPECT_EQ(game->state, GAME_STATES.GAME_COMPLETE);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(csv_fields(rows()[0])[1], "completed");
}

TEST_F(OverlayTest, StartFromThePageBeginsAFreshGame) {
    // Every field gets a leftover value first, so the checks below show that starting clears it
    // and not that it was empty all along.
    game->total_score = 40;
    game->total_trials = 55;
    game->license_scroll_offset = 3;
    game->summary_lines = {"old"};
    game->feedback_text = "old";
    game->feedback_timer = 5;
    start_from_page();
    EXPECT_EQ(game->state, GAME_STATES.PLAYING);
    EXPECT_EQ(game->level_manager->get_current_level(), 0);
    EXPECT_EQ(game->total_score, 0);
    EXPECT_EQ(game->total_trials, 0);
    EXPECT_EQ(game->license_scroll_offset, 0);
    EXPECT_THAT(game->summary_lines, IsEmpty());
    EXPECT_EQ(game->feedback_text, "");
    EXPECT_EQ(game->feedback_timer, 0);
    EXPECT_TRUE(game->session_active);
}

TEST_F(OverlayTest, GoingToTheMenuFinishesASessionOnlyOutsideMenuAndGameComplete) {
    const auto& S = GAME_STATES;
    struct Row {
        std::string_view state;
        bool writes;
    };
    // Running total of the written rows, since the log keeps growing through the loop: it stays 0
    // for the first two states and then goes 1, 2, 3, 4.
    std::size_t written = 0;
    for (const Row row :
         {Row{S.MENU, false}, Row{S.GAME_COMPLETE, false}, Row{S.LEVEL_COMPLETE, true},
          Row{S.LICENSE, true}, Row{S.PLAYING, true}, Row{S.FEEDBACK, true}}) {
        SCOPED_TRACE(std::string(row.state));
        game->start_level(0);  // a session is open whatever the state claims
        ASSERT_TRUE(game->session_active);
        game->state = std::string(row.state);
        game->license_scroll_offset = 2;
        game->feedback_text = "x";
        game->feedback_timer = 9;
        game->summary_lines = {"x"};
        _go_menu(*game);
        written += row.writes ? 1 : 0;
        ASSERT_EQ(rows().size(), written);
        if (row.writes) {
            EXPECT_EQ(csv_fields(rows().back())[1], "stopped");
        }
        // Where no row is written the session also stays open; only writing it closes it.
        EXPECT_EQ(game->session_active, !row.writes);
        EXPECT_EQ(game->state, S.MENU);
        EXPECT_EQ(game->license_scroll_offset, 0);
        EXPECT_EQ(game->feedback_text, "");
        EXPECT_EQ(game->feedback_timer, 0);
        EXPECT_THAT(game->summary_lines, IsEmpty());
    }
}

TEST_F(OverlayTest, MenuFromLevelCompleteThenStartOpensANewSession) {
    start_from_page();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer(correct());
    }
    ASSERT_EQ(game->state, GAME_STATES.LEVEL_COMPLETE);
    // Both words are queued at once, but the first frame takes only "menu". The row is written
    // then, and "start" waits for the next frame.
    page.pending_actions = {"menu", "start"};
    frame();
    EXPECT_EQ(game->state, GAME_STATES.MENU);  // one action per frame
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(csv_fields(rows()[0])[1], "stopped");
    EXPECT_EQ(page.pending_actions.size(), 1u);
    frame();
    EXPECT_EQ(game->state, GAME_STATES.PLAYING);
    EXPECT_EQ(game->level_manager->get_current_level(), 0);
    EXPECT_TRUE(game->session_active);
    // One for each word that acted: the first start, the menu and the second start.
    EXPECT_EQ(page.focus_calls, 3);
}

TEST_F(OverlayTest, IgnoredWordsDoNotRefocusTheCanvas) {
    start_from_page();
    const int focus_after_start = page.focus_calls;
    // None of these acts during play. Each is still taken from the queue, one per frame, so five
    // frames empty it and no stale word can act later.
    page.pending_actions = {"start", "next", "menu", "restart", "jump"};
    frames(5);
    EXPECT_EQ(game->state, GAME_STATES.PLAYING);
    EXPECT_THAT(page.pending_actions, IsEmpty());
    EXPECT_EQ(page.focus_calls, focus_after_start);
    EXPECT_EQ(focus_after_start, 1);
}

TEST_F(OverlayTest, EscapeAndTheGuideStillWorkBesideThePage) {
    // The guide is opened by key and left by a page word, so both kinds of input have to work on
    // the same state.
    push_key(SDLK_i);
    frame();
    EXPECT_EQ(members(last_sent())[9], R"("modalKicker": "GUIDE")");
    page.pending_actions.push_back("menu");
    frame();
    EXPECT_EQ(game->state, GAME_STATES.MENU);
    EXPECT_THAT(rows(), IsEmpty());  // the guide comes from the menu: no session to write
}

// ---- bridge ----------------------------------------------------------------

TEST_F(OverlayTest, ConsumeActionTurnsEveryKindOfNothingIntoNoAction) {
    BrowserOverlayBridge& bridge = overlay->bridge;
    EXPECT_EQ(bridge.consume_action(), std::nullopt);  // queue empty
    // The empty word is taken from the queue and reported as no action, so the second call reaches
    // "next".
    page.pending_actions = {"", "next"};
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    EXPECT_EQ(bridge.consume_action(), "next");

    page.pending_actions = {"start"};
    // A page without its game UI counts as no page: _bridge() gives null until the flag is back.
    page.game_ui = false;
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    EXPECT_EQ(bridge._bridge(), nullptr);
    page.game_ui = true;
    EXPECT_EQ(bridge._bridge(), &page);

    ThrowingPage failing;
    failing.throw_on_consume = true;
    failing.pending_actions = {"start"};
    // Puts the failing page in place of the fixture's. The exception it throws must not leave the
    // bridge but come out as no action.
    ScopedBrowserPage swap(&failing);
    EXPECT_EQ(bridge.consume_action(), std::nullopt);

    set_browser_page_for_tests(nullptr);
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    bridge.focus();
    frame();  // no page at all: nothing sent, nothing breaks
    // This is the test's first frame and no page took its text, so nothing is remembered.
    EXPECT_EQ(bridge._cache, std::nullopt);
}

// The bridge compares each frame's text with the last one only. Menu, guide and menu again make
// three sends, because the second menu differs from the guide before it.
TEST_F(OverlayTest, SyncSendsOnlyChangedTexts) {
    frame();
    ASSERT_EQ(page.states.size(), 1u);  // the first frame always sends
    const std::string menu = last_sent();
    frames(3);
    EXPECT_EQ(page.states.size(), 1u);
    game->state = std::string(GAME_STATES.LICENSE);
    frames(2);
    game->state = std::string(GAME_STATES.MENU);
    frames(2);
    ASSERT_EQ(page.states.size(), 3u);  // changed and changed back: sent each time
    EXPECT_EQ(page.states[2], menu);
    EXPECT_EQ(overlay->bridge._cache, menu);
}

TEST_F(OverlayTest, TextsBuiltWhileThePageIsMissingAreNotRemembered) {
    frame();
    const std::string menu = last_sent();
    // With the UI gone the frame still builds the guide's text, but the cache keeps the menu, the
    // last text offered to a page. That difference is what gets the guide sent later.
    page.game_ui = false;
    game->state = std::string(GAME_STATES.LICENSE);
    frame();
    EXPECT_EQ(overlay->bridge._cache, menu);
    page.game_ui = true;
    frame();
    ASSERT_EQ(page.states.size(), 2u);  // the guide, sent once the page is back
    EXPECT_NE(last_sent(), menu);

    // Away and back to the text last offered: nothing to send.
    page.game_ui = false;
    // The cache holds the guide all this while, so the menu drawn in between never reaches the
    // page and the guide counts as unchanged.
    game->state = std::string(GAME_STATES.MENU);
    frame();
    game->state = std::string(GAME_STATES.LICENSE);
    frame();
    page.game_ui = true;
    frame();
    EXPECT_EQ(page.states.size(), 2u);
}

// The text is remembered even though set_state threw, so three frames of the same menu make one
// call and not three. A new text is tried again, once, which brings the count to 2.
TEST_F(OverlayTest, FailedSetStateIsNotRepeatedForTheSameText) {
    ThrowingPage failing;
    ScopedBrowserPage swap(&failing);
    frames(3);
    EXPECT_EQ(failing.set_state_calls, 1);
    ASSERT_TRUE(overlay->bridge._cache.has_value());
    game->state = std::string(GAME_STATES.LICENSE);
    frames(2);
    EXPECT_EQ(failing.set_state_calls, 2);
}

}  // namespace
}  // namespace boramnip::testing

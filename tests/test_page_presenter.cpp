// The page presenter against a scripted page: the game runs its browser
// branches natively, and every text the page receives is checked.
#include "page/page_presenter.h"
#include "question_settle.h"

#include "content/money_count.h"
#include "content/page_protocol.h"
#include "fake_browser_page.h"
#include "frame_scenes.h"
#include "game_fixture.h"
#include "protocol_check.h"
#include "shared/json_text.h"
#include "shared/utf8_path.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Quotes and escapes a text through append_json_string. The surrounding quotes come with it, so
// expected payloads join its result straight after a key and colon.
std::string esc(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

// The members of a top-level JSON object text, each as `"key": value`, so
// that a mismatch shows which member differs.
std::vector<std::string> members(const std::string& text) {
    // Entries keep the order of the text, and the tests below index them by position: 4 is
    // leftLines, 5 rightLines, 6 centerLine, 7 contentBlocks, 8 toastText, 9 modalKicker and 11
    // modalBody. A member added or moved in the payload shifts these numbers.
    std::vector<std::string> out;
    int depth = 0;
    bool in_string = false;
    std::string current;
    // Runs from the second character to the one before the last, which leaves out the object's own
    // braces. Depth 0 therefore means directly inside the top-level object.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        // Inside a string, commas and brackets are plain text, so they are copied without touching
        // the depth or splitting the member.
        if (in_string) {
            current += c;
            if (c == '\\') {
                // Takes the escaped character together with its backslash. Without this, the quote
                // of an escaped \" would look like the end of the string and the rest of the text
                // would be split wrongly.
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
            // Splits only between top-level members. For "leftLines": ["a", "b"] the inner comma
            // is met at depth 1, so the whole list stays one entry.
            out.push_back(current);
            current.clear();
            // Steps onto the space, and the loop's own increment then steps past it. The separator
            // is assumed to be a comma and one space, as the payloads are written here.
            ++i;  // the space after the comma
            continue;
        }
        current += c;
    }
    // No comma follows the last member, so it is added here. An object without members gives one
    // empty entry, not an empty list.
    out.push_back(current);
    return out;
}

// The tail of a payload without a dialog: it follows the toast's comma, and the caller adds the
// closing brace. It holds members 9 onwards, so it has to name them in the order the presenter
// writes them.
const std::string kNoModal =
    R"("modalKicker": "", "modalTitle": "", "modalBody": "", "modalLines": [], )"
    R"("primaryAction": "", "primaryLabel": "", "secondaryAction": "", "secondaryLabel": "", )"
    R"("thirdAction": "", "thirdLabel": "", "menuNote": "")";
// The members after a dialog's two buttons, empty: no third, no note on the menu.
const std::string kNoThird = R"(, "thirdAction": "", "thirdLabel": "", "menuNote": "")";

// A page whose calls fail. Texts are refused every time, while reading a word fails only when
// throw_on_consume is set; otherwise the fake page's queue works as usual.
class ThrowingPage : public FakeBrowserPage {
  public:
    int set_state_calls = 0;
    bool throw_on_consume = false;
    void set_state(const std::string& /*json*/) override {
        // Counted before the throw, so the count tells how often a state was offered. The refused
        // text is not kept in states.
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

class PagePresenterTest : public GameTest {
  protected:
    void make_game() override {
        // The base makes the game first, because attach_page needs it. Attaching the presenter is
        // what sets these tests apart from plain GameTest ones.
        GameTest::make_game();
        game->attach_page();
    }

    // The payload of the frame drawn last.
    std::string frame_text() const { return json_text(payload_json(payload_for(game->scene()))); }
    // The payload of a frame drawn now.
    Payload drawn_payload() {
        // payload_for reads the scene, so a command applied since the last draw shows in the
        // payload only after drawing again.
        game->draw();
        return payload_for(game->scene());
    }
    // Needs at least one text sent before it is called: back() on an empty list is undefined. The
    // reference also follows the list, so tests that compare later copy the members out.
    const std::string& last_sent() const { return page.states.back(); }

    // Starts level 1 from the page's menu, as the player would.
    void start_from_page() {
        // The word only waits in the queue here; the frame that follows takes it and starts the
        // game.
        page.pending_actions.push_back("start");
        frame();
    }

    // Answers and lets the answer's showing end: a right answer's toast
    // runs out, a wrong answer's count is left with the page's "next"; a
    // missed question asked again after it is answered right.
    void answer(int index) {
        // The question has to settle before the press. The steps after it go by the state the
        // press led to: a right answer passes through Feedback, a wrong one through Walkthrough,
        // so one of the two waits is skipped.
        let_question_settle(game->app());
        apply(Command::press(index));
        while (view().state == PlayState::Feedback) {
            frame();
        }
        if (view().state == PlayState::Walkthrough) {
            // "next" is queued only once the count has come to its wait, so that the single frame
            // after it is enough to leave.
            while (!view().walkthrough_waits()) {
                frame();
            }
            page.pending_actions.push_back("next");
            frame();
        }
        // Calls itself for a repeated question and answers that one right. One call may thus pass
        // more than one question on the screen, yet stands for one scored trial, which lets tests
        // count trials by their calls.
        if (view().state == PlayState::Playing && view().practice) {
            answer(correct());
        }
    }

    // The page's word carried out before a frame's update, as the browser
    // loop does: true when the game took it (the canvas then gets the
    // keys back, and only then).
    bool word_acts(const std::string& word) {
        // Expects an empty queue on entry, since one word is taken per update and an older one
        // would be judged in place of this one. It updates without drawing, so look at the view
        // afterwards and not at the page's texts.
        page.pending_actions.push_back(word);
        const int focus_before = page.focus_calls;
        game->update();
        EXPECT_TRUE(page.pending_actions.empty()) << "one word is taken per frame";
        // The focus count is the sign that a word acted. A word that is taken and ignored also
        // empties the queue, so the queue alone could not tell the two apart.
        return page.focus_calls > focus_before;
    }

    // Declared before the installer that holds its address. Members are destroyed in reverse
    // order, so the page is uninstalled before it goes away; swapping the two lines would break
    // that.
    FakeBrowserPage page;
    ScopedBrowserPage installed{&page};
};

// ---- installation ----------------------------------------------------------

TEST_F(GameTest, AGameWithoutThePagePresenterNeverTalksToAPage) {
    // The desktop build attaches none: a page there is never read or told.
    FakeBrowserPage page;
    // A page is installed but attach_page was not called, as this test uses the plain fixture. The
    // presenter is then the one thing missing.
    ScopedBrowserPage installed(&page);
    push_key(SDLK_SPACE);
    frames(3);
    page.pending_actions.push_back("menu");
    frame();
    EXPECT_THAT(page.states, IsEmpty());
    // The word "menu" still waits in the queue and the game is still playing, so it was neither
    // taken nor obeyed.
    EXPECT_EQ(page.pending_actions.size(), 1u);
    EXPECT_EQ(state_name(), "playing");
}

// ---- payloads --------------------------------------------------------------

TEST_F(PagePresenterTest, FirstQuestionPayloadMatchesTheWorkedExample) {
    start_from_page();
    ASSERT_EQ(view().state, PlayState::Playing);
    ASSERT_FALSE(trial().images.empty());  // a counting question: no question text block
    // The option blocks are 115 high and their tops 139 apart, which leaves a gap of 24: 328 + 115
    // + 24 = 467, then 606 and 745.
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
        esc("모두 얼마인지 골라 주세요.") + R"(, "contentBlocks": [)" + blocks +
        R"(], "toastText": "", )" + kNoModal + "}";
    // Compared by members first, so a failure names the member that differs. The whole text is
    // compared after that, because members drops the braces and separators.
    EXPECT_EQ(members(last_sent()), members(expected));
    EXPECT_EQ(last_sent(), expected);
}

TEST_F(PagePresenterTest, FeedbackChangesOnlyScoreAndToastAndEndsWithTheTimer) {
    start_from_page();
    // The question's payload is the base, and only the entries for score and toast are replaced.
    // Comparing the full list then proves that the options, the header and the rest stayed as they
    // were.
    const std::vector<std::string> question = members(last_sent());
    let_question_settle(game->app());
    apply(Command::press(correct()));
    frame();
    std::vector<std::string> expected = question;
    expected[5] = R"("rightLines": ["\uc810\uc218 1"])";
    expected[8] = R"("toastText": )" + esc("맞았습니다.");
    EXPECT_EQ(members(last_sent()), expected);

    // Starts at 1 for the frame drawn right after the answer, which already showed the toast.
    int toast_frames = 1;
    while (view().state == PlayState::Feedback) {
        frame();
        // The state is asked again because the frame just run may have ended the feedback. That
        // frame shows the next question and must not be counted as one with a toast.
        if (view().state == PlayState::Feedback) {
            EXPECT_EQ(members(frame_text())[8], expected[8]);
            ++toast_frames;
        }
    }
    // Of FPS ticks, frames 1 to FPS - 1 show the toast and frame FPS shows the following question.
    EXPECT_EQ(toast_frames, FPS - 1);  // the timer's last tick already shows the next question
    EXPECT_EQ(members(last_sent())[8], R"("toastText": "")");
    EXPECT_EQ(members(last_sent())[4], R"("leftLines": ["\ub2e8\uacc4 1", "\ubb38\ud56d 2 / 5"])");
}

TEST_F(PagePresenterTest, AWrongAnswerShowsTheCountAndWaitsForThePagesNext) {
    start_from_page();
    const std::vector<std::string> question = members(last_sent());
    let_question_settle(game->app());
    apply(Command::press(wrong()));
    frame();
    // No tip in a toast: the kind heading and the count say it.
    const std::vector<std::string> shown = members(last_sent());
    EXPECT_EQ(shown[8], R"("toastText": "")");
    EXPECT_EQ(shown[6], R"("centerLine": )" + esc("괜찮아요. 함께 세어 볼까요?"));
    EXPECT_EQ(shown[4], question[4]) << "the same question";
    EXPECT_EQ(shown[5], question[5]) << "the score unchanged";
    // The content blocks are searched for the texts that matter, not compared whole, so the
    // count's layout can change without touching this test.
    const std::string total = esc(total_text(view().money.board.total));
    EXPECT_NE(shown[7].find(total), std::string::npos) << "the count ends at the total";
    EXPECT_NE(shown[7].find(esc("맞는 답")), std::string::npos);
    EXPECT_NE(shown[7].find(esc("고르신 답")), std::string::npos);
    EXPECT_EQ(state_name(), "walkthrough");
    frames(10 * FPS);
    EXPECT_EQ(state_name(), "walkthrough") << "ten seconds on, it still waits";
    // Compared with the first frame after the answer: the count's texts were complete then, and
    // the ten seconds left the page with the same text.
    EXPECT_EQ(members(last_sent()), shown) << "nothing moved while it waited";
    page.pending_actions.push_back("next");
    frame();
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(members(last_sent())[4], R"("leftLines": ["\ub2e8\uacc4 1", "\ubb38\ud56d 2 / 5"])");
}

TEST_F(PagePresenterTest, MenuPayload) {
    frame();
    // A frame on the menu sends the whole object. Lists without entries are written as [] and
    // texts without content as "", not left out, so the page finds the same members on every
    // screen checked here.
    EXPECT_EQ(last_sent(),
              R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, )"
              R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
              R"("contentBlocks": [], "toastText": "", )" +
                  kNoModal + "}");
}

TEST_F(PagePresenterTest, LevelCompletePayloadCarriesTheLevelScore) {
    start_from_page();
    // One wrong answer in the middle gives 4 of 5. answer() also puts the repeated question right,
    // so the expected 4 shows that the repeat does not raise the score.
    for (const bool right : {true, true, false, true, true}) {
        answer(right ? correct() : wrong());
    }
    ASSERT_EQ(view().state, PlayState::LevelComplete);
    EXPECT_EQ(last_sent(),
              R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, )"
              R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
              R"("contentBlocks": [], "toastText": "", "modalKicker": "ROUND CLEAR", )"
              R"("modalTitle": )" +
                  esc("단계를 마쳤습니다") + R"(, "modalBody": )" +
                  esc("다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.") +
                  R"(, "modalLines": [)" + esc("이번 단계 점수 4 / 5") +
                  R"(], "primaryAction": "next", "primaryLabel": )" + esc("다음 단계") +
                  R"(, "secondaryAction": "menu", "secondaryLabel": )" + esc("메인으로") +
                  kNoThird + "}");
}

TEST_F(PagePresenterTest, GameCompleteAndGuidePayloads) {
    // The given score comes back in the dialog as 87 / 100; the 100 is 20 levels of 5 questions,
    // as the guide's text states them.
    scenes::enter_game_complete(game->app(), 87);
    frame();
    // The part both dialogs share, up to and including the empty toast. It ends just before
    // modalKicker, where the two texts begin to differ.
    const std::string no_hud =
        R"({"menuVisible": false, "hudVisible": false, "modalVisible": true, )"
        R"("blockPointer": true, "leftLines": [], "rightLines": [], "centerLine": "", )"
        R"("contentBlocks": [], "toastText": "", )";
    EXPECT_EQ(last_sent(), no_hud + R"("modalKicker": "COMPLETE", "modalTitle": )" +
                               esc("모든 단계를 마쳤습니다") + R"(, "modalBody": )" +
                               esc("메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.") +
                               R"(, "modalLines": [)" + esc("전체 점수 87 / 100") +
                               R"(], "primaryAction": "menu", "primaryLabel": )" + esc("메인으로") +
                               R"(, "secondaryAction": "", "secondaryLabel": "")" + kNoThird + "}");

    scenes::enter_guide(game->app(), 0);
    frame();
    EXPECT_EQ(last_sent(), no_hud + R"("modalKicker": "GUIDE", "modalTitle": )" + esc("게임 안내") +
                               R"(, "modalBody": )" +
                               esc("메인으로 버튼이나 Esc 키로 빠져나올 수 있습니다.") +
                               R"(, "modalLines": [], "primaryAction": "menu", "primaryLabel": )" +
                               esc("메인으로") +
                               R"(, "secondaryAction": "", "secondaryLabel": "")" + kNoThird + "}");
}

TEST_F(PagePresenterTest, PayloadSendsOnlyWhatTheStateShows) {
    start_from_page();
    let_question_settle(game->app());
    apply(Command::press(correct()));
    Payload p = drawn_payload();
    EXPECT_EQ(p.toastText, "맞았습니다.");
    EXPECT_TRUE(p.hudVisible);
    EXPECT_THAT(p.leftLines, ElementsAre("단계 1", "문항 1 / 5"));
    EXPECT_THAT(p.rightLines, ElementsAre("점수 1"));
    EXPECT_FALSE(p.modalVisible);
    EXPECT_FALSE(p.blockPointer);

    apply(Command::back());  // the toast still runs in the menu, but is not sent
    // Makes sure the timer is still running. With a timer at zero, the empty toast below would say
    // nothing about the menu holding it back.
    ASSERT_GT(view().feedback_timer, 0);
    p = drawn_payload();
    EXPECT_EQ(p.toastText, "");
    EXPECT_FALSE(p.hudVisible);
    EXPECT_THAT(p.leftLines, IsEmpty());
    EXPECT_TRUE(p.menuVisible);
    EXPECT_TRUE(p.blockPointer);

    scenes::enter_game_complete(game->app(), 3);
    p = drawn_payload();
    EXPECT_TRUE(p.modalVisible);
    EXPECT_EQ(p.modal.modalKicker, "COMPLETE");
    EXPECT_THAT(p.modal.modalLines, ElementsAre("전체 점수 3 / 100"));
    EXPECT_TRUE(p.contentBlocks.empty());
}

// ---- the page's texts ------------------------------------------------------

TEST_F(PagePresenterTest, InThePageBuildTheCanvasShowsNoneOfThePagesTexts) {
    // The canvas of each screen: no text, no veil, no header bar or toast
    // (the board's panel comes first).
    const auto check = [&](const char* screen) {
        // Each call draws before looking, so the canvas belongs to the state just entered. The
        // trace names the screen, since one set of checks serves them all.
        SCOPED_TRACE(screen);
        game->draw();
        const Canvas& canvas = game->scene().canvas;
        for (const CanvasItem& item : canvas.items) {
            EXPECT_FALSE(std::holds_alternative<TextLine>(item)) << "not even an option's label";
            EXPECT_FALSE(std::holds_alternative<Veil>(item));
        }
        // A question must have its panel as the first item, at the board's own rectangle. On the
        // other screens the canvas has to be entirely empty, as the page shows their texts.
        if (game->scene().board) {
            // The fatal checks guard front() and the pointer used below. Inside a lambda they
            // return from the lambda only, so the remaining screens are still checked.
            ASSERT_FALSE(canvas.items.empty());
            const auto* first = std::get_if<PanelShape>(&canvas.items.front());
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->rect, game->scene().board->board);
        } else {
            EXPECT_TRUE(canvas.items.empty());
        }
    };
    check("menu");
    apply(Command::start());
    check("question");
    let_question_settle(game->app());
    apply(Command::press(wrong()));
    check("the count after a wrong answer");
    frames(FPS);
    apply(Command::next());
    let_question_settle(game->app());
    apply(Command::press(correct()));
    check("toast");
    // The toast is on the scene, though the check above found no text for it on the canvas. The
    // presenter takes it from the scene to the page.
    EXPECT_FALSE(game->scene().toast.empty()) << "the page shows the toast";
    scenes::enter_level_complete(game->app());
    check("level complete");
    scenes::enter_game_complete(game->app());
    check("game complete");
    scenes::enter_guide(game->app(), 0);
    check("guide");
}

TEST_F(PagePresenterTest, TheScreensTextsComeFromTheView) {
    game->draw();
    EXPECT_FALSE(game->scene().board.has_value()) << "no header on the menu";
    // The menu has no dialog, and that is nullopt, not a dialog with empty texts.
    EXPECT_EQ(dialog_for(view()), std::nullopt);
    scenes::enter_guide(game->app(), 7);
    // Entered here with 7 where other tests give 0, and the dialog is still the plain guide
    // dialog.
    EXPECT_EQ(dialog_for(view()), guide_dialog());
    scenes::enter_level_complete(game->app());
    const auto level = dialog_for(view());
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->modalTitle, "단계를 마쳤습니다") << "the last level never has this dialog";
    EXPECT_THAT(level->modalLines, ElementsAre("이번 단계 점수 4 / 5"));
    apply(Command::next());
    game->draw();
    ASSERT_TRUE(game->scene().board.has_value());
    // Level 2 opens with a score of 0 in its header although the dialog before it reported 4 of 5.
    EXPECT_EQ(game->scene().board->header,
              (Header{{"단계 2", "문항 1 / 5"}, "모두 얼마인지 골라 주세요.", Lines{"점수 0"}}));
    EXPECT_EQ(game->scene().toast, "");
    let_question_settle(game->app());
    apply(Command::press(wrong()));
    game->draw();
    // A wrong answer changes the header's center line and leaves the toast empty; further down, a
    // right one fills the toast. The two answers use different places on the page.
    EXPECT_EQ(game->scene().toast, "") << "after a wrong answer the heading speaks instead";
    EXPECT_EQ(game->scene().board->header.center, "괜찮아요. 함께 세어 볼까요?");
    frames(FPS);
    apply(Command::next());
    let_question_settle(game->app());
    apply(Command::press(correct()));
    game->draw();
    EXPECT_EQ(game->scene().toast, "맞았습니다.");
}

TEST_F(PagePresenterTest, LevelCompleteDialogForms) {
    const Lines lines{"이번 단계 점수 2 / 5"};
    // The flag says whether the level was the last. The dialog is built directly here because play
    // goes from the last level straight to the end of the game and would not show the other form.
    const ModalRecord more = level_complete_dialog(lines, false);
    EXPECT_EQ(more.modalTitle, "단계를 마쳤습니다");
    EXPECT_EQ(more.primaryLabel, "다음 단계");
    EXPECT_THAT(more.modalLines, ElementsAre(lines[0]));
    EXPECT_EQ(more.secondaryAction, "menu");
    const ModalRecord last = level_complete_dialog(lines, true);
    EXPECT_EQ(last.modalTitle, "마지막 단계를 마쳤습니다");
    EXPECT_EQ(last.primaryLabel, "마무리 보기");
    // No lines in gives no lines out: the dialogs add none of their own. The two-line case below
    // shows that the given order is kept.
    EXPECT_THAT(level_complete_dialog({}, false).modalLines, IsEmpty());

    EXPECT_THAT(game_complete_dialog({}).modalLines, IsEmpty());
    EXPECT_THAT(game_complete_dialog(Lines{"a", "b"}).modalLines, ElementsAre("a", "b"));
    EXPECT_EQ(game_complete_dialog({}).secondaryAction, "");
}

// ---- page actions ----------------------------------------------------------

class PageWordTest : public PagePresenterTest {
  protected:
    // Puts the game in `state` the way a player gets there.
    void enter(PlayState state) {
        // Harder states are reached through easier ones by calling enter again: RemoveQuestion may
        // go through NameField, which goes through Chooser. Many cases return to the menu first,
        // so the state left by an earlier call does not matter.
        switch (state) {
            case PlayState::Menu:
                scenes::to_menu(game->app());
                break;
            case PlayState::Playing:
                scenes::to_menu(game->app());
                apply(Command::start());
                let_question_settle(game->app());
                break;
            case PlayState::Feedback:
                enter(PlayState::Playing);
                let_question_settle(game->app());
                apply(Command::press(correct()));
                break;
            case PlayState::Walkthrough:
                enter(PlayState::Playing);
                let_question_settle(game->app());
                apply(Command::press(wrong()));
                // Brings the count to its wait, where the page's "next" is accepted. These updates
                // also take pending words, so the queue has to be empty when a state is entered.
                while (!view().walkthrough_waits()) {
                    game->update();
                }
                break;
            case PlayState::LevelComplete:
                scenes::enter_level_complete(game->app());
                break;
            case PlayState::GameComplete:
                scenes::enter_game_complete(game->app());
                break;
            case PlayState::Guide:
                scenes::enter_guide(game->app(), 0);
                break;
            case PlayState::Records:
                // Only the desktop's R opens it; no word of the page does.
                scenes::to_menu(game->app());
                apply(Command::open_records());
                break;
            case PlayState::QuitQuestion:
                enter(PlayState::Playing);
                apply(Command::menu());
                break;
            case PlayState::Chooser:
                scenes::to_menu(game->app());
                // The players are set up once and kept by later calls, so the roster may already
                // hold more than one player when a state is entered again.
                if (game->players() == nullptr) {
                    use_temp_players();
                }
                apply(Command::players());
                break;
            case PlayState::NameField:
                enter(PlayState::Chooser);
                // The button for a new player is the chooser's last one, after the players: with
                // one player that is index 1. Going by the size keeps this right as the roster
                // grows.
                apply(Command::press(static_cast<int>(view().players.buttons.size()) - 1));
                break;
            case PlayState::RemoveQuestion:
                // Removal is tried with at least two players. If there are fewer, one is added
                // through the name field first, the way a player would do it.
                if (game->players() == nullptr || game->players()->roster().size() < 2) {
                    enter(PlayState::NameField);
                    game->app().give_name("Bora");
                }
                scenes::to_menu(game->app());
                apply(Command::edit_player());
                apply(Command::press(1));  // "이 분 지우기"
                break;
        }
        // Confirms that the steps above still lead where they should. A failure returns from this
        // call only, so the caller goes on with whatever state the game is in.
        ASSERT_EQ(view().state, state);
    }
};

TEST_F(PageWordTest, EveryWordActsOnlyInItsStates) {
    struct Row {
        PlayState state;
        std::string word;
        bool acts;
        PlayState then;
    };
    using S = PlayState;
    std::vector<Row> rows;
    // Every state is paired with every word, so a state added to kPlayStates is covered at once
    // and has to obey these rules or have them changed.
    for (const PlayState state : kPlayStates) {
        // The third value says whether the word acts and the fourth where it leads. For a word
        // that does not act the fourth is not used, since the state must then stay the same.
        rows.push_back({state, "start", state == S::Menu, S::Playing});
        // "다음" leaves a wrong answer's count as well as a level's end.
        rows.push_back(
            {state, "next", state == S::LevelComplete || state == S::Walkthrough, S::Playing});
        // During play too: a touch player has no Escape to leave a level,
        // but a stray tap must not end it: play asks first, and the
        // question's own "그만하기" leaves. The records screen is the
        // desktop's, which the page never shows. The name field's way back
        // is the chooser's; the removal's question goes back to the name it
        // was asked from.
        const bool in_play = state == S::Playing || state == S::Feedback || state == S::Walkthrough;
        rows.push_back({state, "menu", state != S::Menu && state != S::Records,
                        in_play                      ? S::QuitQuestion
                        : state == S::NameField      ? S::Chooser
                        : state == S::RemoveQuestion ? S::NameField
                                                     : S::Menu});
        // The question's "계속하기": back to the question (entered from it).
        rows.push_back({state, "continue", state == S::QuitQuestion, S::Playing});
        rows.push_back({state, "guide", state == S::Menu, S::Guide});
        // The lowest and highest of the four options. Feedback stands for either result here,
        // because whether the option is right depends on the question drawn.
        rows.push_back({state, "answer:0", state == S::Playing, S::Feedback});
        rows.push_back({state, "answer:3", state == S::Playing, S::Feedback});
        // Indexes beyond the options, a sign, a missing number, a leading zero, trailing letters,
        // a space, no colon and capitals: the word must match exactly, so none of these may be
        // read as an answer.
        for (const char* word : {"answer:4", "answer:9", "answer:-1", "answer:", "answer:01",
                                 "answer:1x", "answer: 1", "answer", "ANSWER:0"}) {
            rows.push_back({state, word, false, state});
        }
        rows.push_back({state, "restart", false, state});
        rows.push_back({state, "START", false, state});
        rows.push_back({state, "guide ", false, state});
        rows.push_back({state, "", false, state});
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(to_string(row.state)) + " + '" + row.word + "'");
        // The state is entered anew for each row, since a word that acted in the row before has
        // left it.
        enter(row.state);
        EXPECT_EQ(word_acts(row.word), row.acts);
        // An answer shows as the right one's toast or the wrong one's count.
        const PlayState then =
            row.then == S::Feedback && !view().last_answer_correct ? S::Walkthrough : row.then;
        // A word that acts must reach its target, with Feedback exchanged for Walkthrough when the
        // option turned out wrong. An ignored word must leave the state as it was, which is
        // checked apart from the focus.
        EXPECT_EQ(view().state, row.acts ? then : row.state);
    }
    const int focus_before = page.focus_calls;
    game->update();
    EXPECT_EQ(page.focus_calls, focus_before) << "no word, nothing acts";
}

TEST_F(PagePresenterTest, NextGoesToTheFollowingLevel) {
    scenes::enter_level_complete(game->app());
    page.pending_actions.push_back("next");
    frame();
    // The index counts from 0 and the header from 1, so index 1 is shown as level 2.
    EXPECT_EQ(view().level_index(), 1);
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(members(last_sent())[4], R"("leftLines": ["\ub2e8\uacc4 2", "\ubb38\ud56d 1 / 5"])");
}

TEST_F(PagePresenterTest, TheLastLevelEndsTheGameWithOneCompletedRow) {
    // Starts on the last level by its index from 0, which avoids playing all the levels before it.
    levels->start_at = TOTAL_LEVELS - 1;
    start_from_page();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer(correct());
    }
    EXPECT_EQ(state_name(), "game_complete") << "no end-of-level dialog after the last level";
    ASSERT_EQ(rows().size(), 1u);
    // Field 1 of a session row is its status. It is already "completed" when the final dialog
    // shows, before the player goes back to the menu.
    EXPECT_EQ(csv_fields(rows()[0])[1], "completed");
    page.pending_actions.push_back("next");
    // "next" is taken but does nothing on this screen, even though it leaves a level's end.
    frame();
    EXPECT_EQ(state_name(), "game_complete");
    page.pending_actions.push_back("menu");
    frame();
    EXPECT_EQ(state_name(), "menu");
    EXPECT_EQ(rows().size(), 1u) << "the finished session is not written again";
}

// Who plays, through the page's words alone: "사람 바꾸기" on its menu, the
// chooser's and the field's buttons by their index, the name as its field
// holds it; the page hears of each screen through setPlayers, and of none
// while the menu has no choice to offer.
TEST_F(PagePresenterTest, APlayerIsAddedAndChosenThroughThePagesWords) {
    use_temp_players();
    frame();
    ASSERT_FALSE(page.players.empty());
    // Only the beginning is compared, because the text goes on with more than this test can fix in
    // advance, such as where the log lies.
    EXPECT_THAT(page.players.back(), ::testing::StartsWith(R"({"shown": false, "player": "", )"))
        << "one player: the menu as ever, and their records without a name";
    // Queues one word and runs a full frame, so the view and the text from setPlayers both belong
    // to the screen the word led to.
    const auto say = [this](const std::string& word) {
        page.pending_actions.push_back(word);
        frame();
    };
    say("players");
    ASSERT_EQ(state_name(), "chooser");
    EXPECT_THAT(page.players.back(),
                ::testing::HasSubstr(R"("title": "\ub204\uac00 \ud558\uc2dc\ub098\uc694?")"));
    say("choose:1");  // "새로 오신 분", after the one player
    ASSERT_EQ(state_name(), "name_field");
    EXPECT_THAT(page.players.back(), ::testing::HasSubstr(R"("field": true)"));
    // A name word with nothing after the colon still counts as a name given. It is refused with a
    // problem to show, and the field stays open.
    say("name:");
    EXPECT_EQ(state_name(), "name_field");
    EXPECT_EQ(view().players.problem, RosterProblem::empty_name);
    say("name:김영희");
    ASSERT_EQ(state_name(), "menu");
    EXPECT_EQ(view().players.current_name, "김영희");
    EXPECT_THAT(page.players.back(), ::testing::HasSubstr(R"("menu": true)"));
    // The records view reads the new player's own log, under their name.
    const std::string whose = json_text(JsonObject{
        {"player", std::string("김영희")},
        {"log", relko::path_to_utf8(game->players()->log_place(*view().players.current).dir /
                                    "kestro_67_boramnip_sessions.csv")},
        {"roster", true},
        // The desktop's records list every player themselves.
        {"everyone", JsonArray{}}});
    // The expected object loses its opening brace so that it can match the tail of a longer one.
    // This also pins these four members as the last ones, in this order.
    EXPECT_THAT(page.players.back(), ::testing::EndsWith(whose.substr(1)));
    say("choose:0");  // the menu's "사람 바꾸기"
    ASSERT_EQ(state_name(), "chooser");
    // A missing number, a sign, a leading zero, an index without a button, a trailing letter, too
    // many digits and capitals all leave the chooser open.
    for (const char* word : {"choose:", "choose:-1", "choose:01", "choose:9", "choose:1x",
                             "choose:1234", "CHOOSE:0"}) {
        SCOPED_TRACE(word);
        say(word);
        EXPECT_EQ(state_name(), "chooser");
    }
    // Reading the word and having such a button are separate matters: 12 becomes a command
    // although this chooser is far shorter, while the index 9 above was ignored by the game
    // itself.
    EXPECT_EQ(page_command("choose:12"), Command::choose(12));
    say("choose:1");  // by name: 김영희, then 처음 하신 분
    EXPECT_EQ(view().players.current_name, "처음 하신 분");
    // Choosing an existing player adds nobody: still the first one and the one added above.
    EXPECT_EQ(game->players()->roster().size(), 2u);
}

TEST_F(PagePresenterTest, StartFromThePageBeginsAFreshGame) {
    start_from_page();
    // One right and one wrong answer leave a score, two trials and a running timer behind, so each
    // reset checked below has something to clear.
    answer(correct());
    let_question_settle(game->app());
    apply(Command::press(wrong()));
    apply(Command::back());  // to the menu with the toast still running
    ASSERT_GT(view().feedback_timer, 0);
    ASSERT_EQ(view().total_trials, 2);
    start_from_page();
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(view().level_index(), 0);
    EXPECT_EQ(view().total_score, 0);
    EXPECT_EQ(view().total_trials, 0);
    EXPECT_EQ(view().guide_scroll, 0);
    EXPECT_EQ(view().level_summary, LevelSummary{});
    EXPECT_EQ(view().feedback_timer, 0) << "no toast of the last game over the first question";
    EXPECT_TRUE(view().session_open);
}

TEST_F(PageWordTest, GoingToTheMenuFinishesAnOpenSessionOnly) {
    struct Row {
        PlayState state;
        std::size_t rows_after;
        const char* last_status;
    };
    // The rows share one game and one log, so their order matters. The level's end adds the first
    // row, the game's end the second, and the guide, which has no session, leaves the count at 2.
    for (const Row row :
         {Row{PlayState::LevelComplete, 1, "stopped"}, Row{PlayState::GameComplete, 2, "completed"},
          Row{PlayState::Guide, 2, "completed"}}) {
        SCOPED_TRACE(std::string(to_string(row.state)));
        enter(row.state);
        if (row.state == PlayState::Guide) {
            // Scrolling by -2 moves the guide to 2. The position has to differ from 0, or the
            // check for its reset below would pass without a reset.
            apply(Command::scroll(-2));
            ASSERT_EQ(view().guide_scroll, 2);
        }
        EXPECT_TRUE(word_acts("menu"));
        ASSERT_EQ(rows().size(), row.rows_after);
        EXPECT_EQ(csv_fields(rows().back())[1], row.last_status);
        EXPECT_FALSE(view().session_open);
        EXPECT_EQ(state_name(), "menu");
        EXPECT_EQ(view().guide_scroll, 0);
        EXPECT_EQ(view().level_summary, LevelSummary{});
    }
}

TEST_F(PagePresenterTest, MenuFromLevelCompleteThenStartOpensANewSession) {
    start_from_page();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer(correct());
    }
    ASSERT_EQ(state_name(), "level_complete");
    // Both words wait at once, and each frame takes one: the first leaves "start" in the queue,
    // the second starts the new session.
    page.pending_actions = {"menu", "start"};
    frame();
    EXPECT_EQ(state_name(), "menu");  // one action per frame
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(csv_fields(rows()[0])[1], "stopped");
    EXPECT_EQ(page.pending_actions.size(), 1u);
    frame();
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(view().level_index(), 0);
    EXPECT_TRUE(view().session_open);
    // Three words acted: the first start, the menu and the second start. The right answers were
    // given as commands, which do not move the focus, and needed no "next".
    EXPECT_EQ(page.focus_calls, 3);
}

TEST_F(PagePresenterTest, IgnoredWordsDoNotRefocusTheCanvas) {
    start_from_page();
    const int focus_after_start = page.focus_calls;
    // Words that belong to other screens, an option that does not exist and two unknown words. One
    // is taken per frame, so five frames empty the queue.
    page.pending_actions = {"start", "next", "answer:7", "restart", "jump"};
    frames(5);
    EXPECT_EQ(state_name(), "playing");
    EXPECT_THAT(page.pending_actions, IsEmpty());
    EXPECT_EQ(page.focus_calls, focus_after_start);
    EXPECT_EQ(focus_after_start, 1);
}

TEST_F(PagePresenterTest, EscapeAndTheGuideStillWorkBesideThePage) {
    push_key(SDLK_i);
    frame();
    // The guide was opened with a key, yet the page is told of it like any other change.
    EXPECT_EQ(members(last_sent())[9], R"("modalKicker": "GUIDE")");
    page.pending_actions.push_back("menu");
    frame();
    EXPECT_EQ(state_name(), "menu");
    EXPECT_THAT(rows(), IsEmpty());  // the guide comes from the menu: no session to write
}

TEST_F(PagePresenterTest, ThePageGetsTheGuideFromTheGameOnce) {
    // The guide is offered only while the page has its game interface. The frame without it must
    // not count as sending, or the page would never get the text.
    page.game_ui = false;
    frame();
    EXPECT_THAT(page.guides, IsEmpty()) << "no page yet: kept for later";
    page.game_ui = true;
    frames(3);
    // Three frames with the page present give a single guide, so it is not sent again with each
    // frame.
    ASSERT_EQ(page.guides.size(), 1u);
    // The guide screen's text as the page's guide dialog shows it.
    const std::vector<GuideEntry> expected = {
        {"heading", "하는 방법"},
        {"line", "- 돈이 여러 장 놓여 있습니다. 모두 얼마인지 네 가지 가운데 골라 누르세요."},
        {"line",
         "- 7단계부터는 금액을 먼저 알려 드리고, 그 금액이 되는 돈을 고르는 문제도 나옵니다."},
        {"line", "- 모두 20단계이고, 한 단계에 다섯 문제씩입니다."},
        {"line", "- 시간 제한이 없습니다. 천천히 세어 보세요."},
        {"line", "- 그만하기를 누르면 한 번 더 여쭙니다. 그만하셔도 하신 것은 기록에 남습니다."},
        {"line",
         "- 어려우면 \"도움\"을 누르세요. 누를 때마다 세는 방법을 한 걸음씩 보여 드립니다."},
        {"line", "- 틀린 문제는 조금 뒤에 한 번 더 나옵니다. 점수에는 들어가지 않습니다."},
        {"line", "- \"읽어 주기\"를 누르면 문제와 돈과 답을 소리 내어 읽어 드립니다."},
        {"line", "- 네 단계마다 쉬어 갈 수 있습니다. 다음에 그 자리부터 이어서 합니다."},
        {"heading", "보호자께: 연구 힌트"},
        {"line", "- 돈을 알아보고 모으는 힘은 일상 기능 가운데 비교적 이른 시기에 흔들립니다."},
        {"line", "- 큰 돈부터 차례로 세면 훨씬 수월합니다."},
        {"break", "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다."},
        {"line", "특정 기관의 검사나 프로그램과는 관련이 없습니다."},
        {"line", "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다."},
    };
    EXPECT_EQ(guide_entries(), expected);
    std::string json = "[";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each entry becomes a pair of kind and text, as in ["heading", "..."], joined by a comma
        // and a space like the other payloads.
        json += (i ? ", [" : "[") + esc(expected[i].kind) + ", " + esc(expected[i].text) + "]";
    }
    EXPECT_EQ(page.guides[0], json + "]");
    EXPECT_EQ(page.states.size(), 1u) << "the state is sent apart from it";
}

// ---- the page protocol -----------------------------------------------------

// Every text of a visit through every screen the page shows, the board's
// and the guide's too, is what the page protocol declares, so the page's
// copy of the protocol (checked by page_protocol_test) reads them all.
TEST_F(PagePresenterTest, EveryTextFollowsThePageProtocol) {
    frame();
    start_from_page();
    answer(correct());
    let_question_settle(game->app());
    apply(Command::press(wrong()));  // the toast
    frame();
    scenes::enter_level_complete(game->app());
    frame();
    scenes::enter_game_complete(game->app(), 3);
    frame();
    scenes::enter_guide(game->app(), 0);
    frame();
    // Adds a question that asks for an amount, which has a question text of its own. The visit so
    // far had counting questions, whose boxes are the options and the count.
    const int fitted = scenes::enter_make_amount_fitted(game->app(), *levels, game->measures());
    frame();
    ASSERT_GT(fitted, 0);
    // Keeps the loop below from passing with too little to check: the screens visited must have
    // given at least seven different sends.
    ASSERT_GE(page.states.size(), 7u);
    bool text_box = false;
    for (const std::string& text : page.states) {
        SCOPED_TRACE(text);
        EXPECT_EQ(protocol_check::state_fault(text), "");
        // A padding of 16 marks the question's text box; the options use 14. One such box among
        // the states shows that this kind was checked too.
        text_box = text_box || text.find(R"("paddingX": 16)") != std::string::npos;
    }
    EXPECT_TRUE(text_box) << "a question's text among the text boxes";
    for (const std::string& text : page.boards) {
        SCOPED_TRACE(text);
        EXPECT_EQ(protocol_check::board_fault(text), "");
    }

    ASSERT_EQ(page.guides.size(), 1u);
    fuzz::Parsed guide;
    ASSERT_TRUE(fuzz::StrictJson::parse(page.guides[0], guide));
    ASSERT_EQ(guide.kind, fuzz::Parsed::Array);
    const auto& kinds = page_protocol::guide::all;
    for (const fuzz::Parsed& entry : guide.items) {
        // Each entry must be a pair whose first item is a kind the protocol declares and whose
        // second is a string. The size is checked first because both items are read by index.
        ASSERT_EQ(entry.items.size(), 2u);
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), entry.items[0].text), kinds.end())
            << entry.items[0].text;
        EXPECT_EQ(entry.items[1].kind, fuzz::Parsed::String);
    }
}

// On a touch screen the dialogs name the buttons alone: the page reports
// its pointer in the canvas metrics, and the game words the dialogs for it.
TEST_F(PagePresenterTest, ATouchPlayerGetsTheDialogsWordedForTouch) {
    const auto body = [this] { return members(last_sent())[11]; };
    // Builds fresh metrics for a 1440 by 900 view. An empty touch value means the page reported
    // none, which is not the same as reporting 0.
    const auto with_touch = [this](std::optional<double> touch) {
        CanvasMetrics m;
        m.viewportWidth = 1440;
        m.viewportHeight = 900;
        m.touchPointer = touch;
        page.metrics = m;
    };
    const std::string keys_level =
        R"("modalBody": )" + esc("다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.");
    const std::string touch_level =
        R"("modalBody": )" + esc("다음 단계 버튼을 눌러 계속 진행할 수 있습니다.");
    // The dialog is entered once and stays up, so only the reported pointer changes between the
    // rows.
    scenes::enter_level_complete(game->app());
    struct Row {
        std::optional<double> touch;
        bool touch_words;
    };
    // Of these values only 1 counts as touch. No value, 0, -1 and NaN all give the words that name
    // the keys.
    for (const Row row : {Row{std::nullopt, false}, Row{0, false}, Row{1, true},
                          Row{std::numeric_limits<double>::quiet_NaN(), false}, Row{-1, false}}) {
        SCOPED_TRACE(row.touch ? std::to_string(*row.touch) : "none");
        with_touch(row.touch);
        // When the wording stays the same nothing new is sent, and last_sent() is then still the
        // earlier text with the same body.
        frame();
        EXPECT_EQ(body(), row.touch_words ? touch_level : keys_level);
    }
    page.metrics.reset();
    frame();
    EXPECT_EQ(body(), keys_level) << "no metrics: the keys' words";

    // A first touch on a dialog already up changes its words at the next
    // frame, and nothing else of the state.
    std::vector<std::string> before = members(last_sent());
    with_touch(1);
    frame();
    // One member is replaced and the whole list compared, which shows that the touch changed the
    // body and left the title, lines and buttons alone.
    before[11] = touch_level;
    EXPECT_EQ(members(last_sent()), before);

    scenes::enter_guide(game->app(), 0);
    frame();
    EXPECT_EQ(body(), R"("modalBody": )" + esc("메인으로 버튼을 눌러 빠져나올 수 있습니다."));
    scenes::enter_game_complete(game->app(), 3);
    frame();
    EXPECT_EQ(body(),
              R"("modalBody": )" + esc("메인으로 돌아가면 다시 처음부터 시작할 수 있습니다."))
        << "no key named: the same words";
    // Called directly with the last-level flag, because that form is not met in play.
    EXPECT_EQ(level_complete_dialog({}, true, PagePointer::Touch).modalBody,
              "버튼을 눌러 마무리 화면으로 넘어갑니다.");
}

// ---- the page, there or not ------------------------------------------------

TEST_F(PagePresenterTest, EveryKindOfNothingFromThePageIsNoWord) {
    scenes::enter_level_complete(game->app());  // where "next" acts
    game->update();
    EXPECT_EQ(state_name(), "level_complete") << "no word pending";
    // An empty word takes a turn of its own: the first update uses it up and does nothing, and the
    // second finds "next".
    page.pending_actions = {"", "next"};
    game->update();
    EXPECT_EQ(page.pending_actions.size(), 1u) << "the empty word is taken, and is none";
    EXPECT_EQ(state_name(), "level_complete");
    game->update();
    EXPECT_EQ(state_name(), "playing") << "the word after it acts";

    scenes::enter_level_complete(game->app());
    page.pending_actions = {"next"};
    page.game_ui = false;
    game->update();
    EXPECT_EQ(page.pending_actions.size(), 1u)
        << "without its game interface the page is not asked";
    EXPECT_EQ(state_name(), "level_complete");
    page.game_ui = true;
    // The word was left in the queue on purpose. It is removed so that it cannot act once this
    // page is installed again further down.
    page.pending_actions.clear();
    const int focus_calls = page.focus_calls;

    ThrowingPage failing;
    failing.throw_on_consume = true;
    failing.pending_actions = {"next"};
    ScopedBrowserPage swap(&failing);
    // The exception from the page must not leave update(). The word "next" would act in this
    // state, so the unchanged state shows that nothing was read.
    game->update();
    EXPECT_EQ(state_name(), "level_complete") << "a failing page gives no word";

    set_browser_page_for_tests(nullptr);
    // Noted before the frame without a page, so that the checks below can tell that neither page
    // was sent anything during it.
    const std::size_t states = page.states.size();
    frame();  // no page at all: nothing sent, nothing breaks
    EXPECT_EQ(failing.set_state_calls, 0);
    EXPECT_EQ(page.states.size(), states);
    EXPECT_EQ(page.focus_calls, focus_calls);
    set_browser_page_for_tests(&page);
    frame();
    // The screen did not change in between, so one more text here means the presenter still held
    // it as unsent.
    EXPECT_EQ(page.states.size(), states + 1)
        << "what was built while no page was there was not taken as sent";
}

TEST_F(PagePresenterTest, SyncSendsOnlyChangedTexts) {
    frame();
    ASSERT_EQ(page.states.size(), 1u);  // the first frame always sends
    const std::string menu = last_sent();
    frames(3);
    EXPECT_EQ(page.states.size(), 1u);
    apply(Command::open_guide());
    frames(2);
    apply(Command::back());
    frames(2);
    // Menu, guide and menu again make three sends. A text is compared with the last one sent, not
    // with older ones, so returning to an earlier screen is sent again.
    ASSERT_EQ(page.states.size(), 3u);  // changed and changed back: sent each time
    EXPECT_EQ(page.states[2], menu);
    frames(2);
    EXPECT_EQ(page.states.size(), 3u) << "and then not again";
}

TEST_F(PagePresenterTest, TextsBuiltWhileThePageIsMissingAreNotRemembered) {
    frame();
    const std::string menu = last_sent();
    page.game_ui = false;
    apply(Command::open_guide());
    frame();
    page.game_ui = true;
    frame();
    // The menu and the guide. The guide's text was built once while the page was away and is the
    // same now, so it goes out only because that earlier build was not remembered.
    ASSERT_EQ(page.states.size(), 2u);  // the guide, sent once the page is back
    EXPECT_NE(last_sent(), menu);

    // Away and back to the text last offered: nothing to send.
    page.game_ui = false;
    apply(Command::back());
    frame();
    apply(Command::open_guide());
    frame();
    // While the page was away the game went to the menu and back to the guide, which is what the
    // page last received. The menu in between is never sent.
    page.game_ui = true;
    frame();
    EXPECT_EQ(page.states.size(), 2u);
}

TEST_F(PagePresenterTest, FailedSetStateIsNotRepeatedForTheSameText) {
    ThrowingPage failing;
    ScopedBrowserPage swap(&failing);
    // Three frames offer the same text once. A text the page refused is remembered as offered,
    // unlike one built while the page is away, so a failing page is not called again each frame.
    frames(3);
    EXPECT_EQ(failing.set_state_calls, 1);
    // A different text is a new offer, so the count goes to 2 and stays there for the second
    // frame. A failure does not stop later changes from being sent.
    apply(Command::open_guide());
    frames(2);
    EXPECT_EQ(failing.set_state_calls, 2);
}

}  // namespace
}  // namespace boramnip::testing

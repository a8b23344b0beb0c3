// The canvases of the screens around the board (menu, end screens, guide,
// records) and of the header and toast, made with measures of fixed sizes
// and no media library: where each text goes, at which type size and in
// which colour, and that the page build's canvas leaves them to the page.
#include "content/language.h"
#include "core/play_core.h"
#include "fixed_measures.h"
#include "frame/scene.h"
#include "frame/screen_canvas.h"
#include "question_settle.h"
#include "records/records_texts.h"
#include "scripted_level_source.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// 100 and one starting at 100 give false.
bool overlap(const relko::Rect& a, const relko::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

using relko::Rect;
using ::testing::ElementsAre;

// A line as the tests compare it: its text, type size, colour and the
// centre of its box under the fixed measures.
struct Placed {
    std::string text;
    int size;
    relko::Color color;
    int centre_x;
    int centre_y;
    // Equality takes in all five fields, so comparing two vectors of lines checks text, size,
    // colour, place and order at once.
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Found by the test library when a comparison fails, so that the message shows the line's fields.
// The casts make the colour channels print as numbers rather than as characters.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{" << p.text << ", " << p.size << ", (" << int(p.color.r) << ","
               << int(p.color.g) << "," << int(p.color.b) << "), " << p.centre_x << ", "
               << p.centre_y << "}";
}

class ScreenSceneTest : public ::testing::Test {
  protected:
    // Two levels of one question each, so that both end screens come up.
    void start(ScreenSize screen = {1440, 900}) {
        // Emplacing drops any core already running, so a test can call start() again for each of
        // its cases and begin from the menu. What the rows should report is set before this call.
        core.emplace(
            std::make_unique<ScriptedLevelSource>(std::vector<ScriptedLevel>{
                {{scripted_trial("하나")}, std::nullopt}, {{scripted_trial("둘")}, std::nullopt}}),
            rows, layout_for_screen(screen), 1, 3, "ko");
    }
    // Answers and moves on: a right answer's toast runs out; a wrong
    // answer's count is left with "다음" once it takes it, and the missed
    // question asked again is answered right.
    void answer(bool right) {
        const Trial& trial = *core->view().trial();
        let_question_settle(*core);
        // The wrong answer is the option after the right one, so the scripted question must not
        // have its right option last.
        core->apply(Command::press(right ? trial.correct_index : trial.correct_index + 1));
        while (core->view().state == PlayState::Feedback) {
            core->tick();
        }
        if (core->view().state == PlayState::Walkthrough) {
            // The walkthrough takes no next until it waits for one, so its ticks are run down
            // first.
            while (!core->view().walkthrough_waits()) {
                core->tick();
            }
            core->apply(Command::next());
            if (core->view().state == PlayState::Playing && core->view().practice) {
                // The call goes one deep: the repeated question is answered right, which leads
                // through the feedback and not into another walkthrough.
                answer(true);
            }
        }
    }
    const Scene& scene(TextsShown shown = TextsShown::OnCanvas) {
        // The view, layout and records are read afresh on each call, so a test may change the
        // records or send a command and simply ask again.
        return builder.build(core->view(), core->layout(), texts, measures, records, shown);
    }
    const Canvas& canvas(TextsShown shown = TextsShown::OnCanvas) { return scene(shown).canvas; }

    template <class Item>
    std::vector<Item> items_of(const Canvas& canvas) {
        // The items are copied in the order they are drawn. Tests pick lines and panels by
        // position, and may keep the copies across a later build of the scene.
        std::vector<Item> out;
        for (const CanvasItem& item : canvas.items) {
            if (const auto* found = std::get_if<Item>(&item)) {
                out.push_back(*found);
            }
        }
        return out;
    }
    std::vector<Placed> lines_of(const Canvas& canvas) {
        std::vector<Placed> out;
        for (const TextLine& line : items_of<TextLine>(canvas)) {
            // A line holds its top left corner; half its measured width and height are added to
            // get the centre. The halves are whole numbers, so a width of 101 adds 50.
            out.push_back({line.text, line.size, line.color,
                           line.x + measures.text_width(line.text, line.size) / 2,
                           line.y + measures.text_height(line.size) / 2});
        }
        return out;
    }
    std::string text(std::string_view key) const { return texts.get_text(key); }

    NoRows rows;
    LanguageManager texts;
    FixedMeasures measures;
    RecordsShown records;
    std::optional<PlayCore> core;
    SceneBuilder builder;
};

TEST_F(ScreenSceneTest, TheMenuCentresItsLinesAtTheirHeightsAndSizes) {
    start();
    const FontSizes f = core->layout().fonts;
    // The subtitle once, the keys' hints at the foot; the buttons' labels
    // after them.
    const auto placed = lines_of(canvas());
    // Four menu lines and one label line for each of the four buttons, so the label of button i is
    // at 4 + i.
    ASSERT_EQ(placed.size(), 8u);
    EXPECT_THAT(
        std::vector<Placed>(placed.begin(), placed.begin() + 4),
        ElementsAre(
            Placed{std::string(GAME_TITLE), f.large, COLORS.BLACK, 720, 120},
            Placed{std::string(GAME_SUBTITLE), f.medium, COLORS.DARK_GRAY, 720, 200},
            Placed{text("press_i"), f.small, COLORS.DARK_GRAY, 720, 805},
            Placed{std::string(records_text::MENU_HINT), f.small, COLORS.DARK_GRAY, 720, 850}));
    const std::vector<SceneButton>& buttons = scene().buttons;
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].command, Command::start());
    EXPECT_EQ(buttons[1].command, Command::open_guide());
    EXPECT_EQ(buttons[2].command, Command::open_records());
    EXPECT_EQ(buttons[3].command, Command::always_read());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i].label);
        // The test's measures are wider than the fonts: the switch's label
        // starts on it.
        EXPECT_TRUE(buttons[i].label.starts_with(placed[4 + i].text)) << "each labelled on it";
        // The first three labels must fit on one line. The switch's label must not: only its first
        // piece stands at this position, which is why the check above asks for a beginning and not
        // for the whole.
        EXPECT_EQ(placed[4 + i].text == buttons[i].label, i < 3);
        EXPECT_EQ(placed[4 + i].centre_x, buttons[i].rect.centerx());
        EXPECT_GT(buttons[i].rect.y, 200 + f.medium) << "under the subtitle";
        EXPECT_LT(buttons[i].rect.bottom(), 805 - f.small) << "above the hints";
        EXPECT_GE(buttons[i].rect.h, 96);
        // Each button is held against those before it, which covers every pair once.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(overlap(buttons[i].rect, buttons[j].rect));
        }
    }
    EXPECT_EQ(buttons[0].label, "시작하기");
    EXPECT_EQ(buttons[2].label, "기록 보기") << "as the records hint names it";
    EXPECT_EQ(buttons[3].label, "늘 읽어 주기: 꺼짐") << "off until switched on";
    // The three under the start button in one row, the switch last.
    EXPECT_EQ(buttons[1].rect.y, buttons[3].rect.y);
    EXPECT_LT(buttons[2].rect.right(), buttons[3].rect.x);
    EXPECT_LE(buttons[3].rect.right(), 1440 - 40);
    // The focus frame on the start button; the arrows move it.
    auto frames = items_of<FocusFrame>(canvas());
    ASSERT_EQ(frames.size(), 1u);
    // The frame is tested by the centre of the button it surrounds, so the margin between frame
    // and button is left open.
    EXPECT_TRUE(frames[0].rect.contains(buttons[0].rect.centerx(), buttons[0].rect.centery()));
    core->apply(Command::focus(relko::FocusMove::Right));
    frames = items_of<FocusFrame>(canvas());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].rect.contains(buttons[1].rect.centerx(), buttons[1].rect.centery()));
}

TEST_F(ScreenSceneTest, TheUprightMenuWrapsItsTextsIntoTheStageFromTopToBottom) {
    start({900, 1600});
    const auto lines = items_of<TextLine>(canvas());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front().text, GAME_TITLE);
    EXPECT_EQ(lines.front().y + measures.text_height(lines.front().size) / 2, 400)
        << "the title at a quarter of the height";
    // The buttons' four labels come last, after the records hint.
    const std::size_t hints_end = lines.size() - 4;
    EXPECT_EQ(lines[hints_end - 1].text, records_text::MENU_HINT) << "shown upright too";
    EXPECT_EQ(lines[hints_end - 2].text, text("press_i"));
    // Between them, the subtitle wrapped into the stage's width less its
    // margins, line under line.
    std::string between;
    for (std::size_t i = 1; i < hints_end; ++i) {
        EXPECT_GT(lines[i].y, lines[i - 1].y) << lines[i].text;
        EXPECT_GE(lines[i].x, 40) << lines[i].text;
        EXPECT_LE(lines[i].x + measures.text_width(lines[i].text, lines[i].size), 860)
            << lines[i].text;
        // Leaves out the last two lines before the labels, which are the hints; in the example of
        // nine lines only 1 and 2 are joined.
        if (i + 2 < hints_end) {
            between += lines[i].text;
        }
    }
    // The pieces are joined with nothing between them, so a wrap that lost or doubled a character,
    // even a space at a break, would fail here.
    EXPECT_EQ(between, std::string(GAME_SUBTITLE)) << "once";
    // The buttons one under the other, between the subtitle and the hints.
    const std::vector<SceneButton>& buttons = scene().buttons;
    ASSERT_EQ(buttons.size(), 4u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_GE(buttons[i].rect.x, 40);
        EXPECT_LE(buttons[i].rect.right(), 860);
        // The line at hints_end - 3 is the last piece of the subtitle and the one at hints_end - 2
        // the first hint, so the whole column of buttons must fit between them.
        EXPECT_GT(buttons[i].rect.y, lines[hints_end - 3].y);
        EXPECT_LT(buttons[i].rect.bottom(), lines[hints_end - 2].y);
        if (i > 0) {
            EXPECT_GT(buttons[i].rect.y, buttons[i - 1].rect.bottom());
        }
    }
}

TEST_F(ScreenSceneTest, TheNoteOfRowsSavedElsewhereLiesOnAPanelAcrossTheMenu) {
    // Set before start(), so that the core has this folder from its first row on.
    rows.elsewhere = "/home/someone/.local/share/relko/boramnip/session_logs";
    start();
    // The note is looked for on the menu that follows a game begun and left, not on the first one.
    core->apply(Command::start());
    core->apply(Command::back());
    ASSERT_EQ(core->view().state, PlayState::Menu);
    const Canvas& shown = canvas();
    const auto panels = items_of<PanelShape>(shown);
    // Panels come in drawing order with the note's first, so panels[0] is the note and the
    // buttons' panels follow it.
    ASSERT_EQ(panels.size(), 5u) << "the note's and the four buttons'";
    EXPECT_EQ(panels[0].fill, COLORS.SOFT_BLUE);
    EXPECT_EQ(panels[0].rect.w, 1440 - 160);
    EXPECT_EQ(panels[0].rect.centery(), 900 - 180) << "under the buttons, above the hints";
    for (std::size_t i = 1; i < panels.size(); ++i) {
        EXPECT_FALSE(overlap(panels[0].rect, panels[i].rect)) << "no button under the note";
    }
    const auto lines = items_of<TextLine>(shown);
    ASSERT_GE(lines.size(), 10u) << "the four menu lines, the note's and the four buttons'";
    const Rect inside = panels[0].rect.inflated(-36, -36);
    // Skips the four menu lines in front and the four labels at the end. With ten lines, 4 and 5
    // remain, so the count asked for above also means that the note wraps into at least two lines.
    for (std::size_t i = 4; i + 4 < lines.size(); ++i) {
        const int width = measures.text_width(lines[i].text, lines[i].size);
        EXPECT_GE(lines[i].x, inside.x) << lines[i].text;
        EXPECT_LE(lines[i].x + width, inside.right()) << lines[i].text;
        EXPECT_GE(lines[i].y, inside.y);
        EXPECT_LE(lines[i].y + lines[i].size, inside.bottom());
    }
    EXPECT_TRUE(text("log_saved_elsewhere").starts_with(lines[4].text)) << lines[4].text;
    // The fifth line from the end is the note's last piece. It must close the sentence, so a
    // folder name added after it would fail.
    EXPECT_TRUE(text("log_saved_elsewhere").ends_with(lines[lines.size() - 5].text))
        << "the sentence alone, no folder after it";
}

// Wherever the rows went, no screen names the place: no line of the menu,
// the game's end or the records holds a path's separator or the home
// folder (the README says where the carer finds them).
TEST_F(ScreenSceneTest, NoScreenShowsAPathWhereverTheRowsWent) {
    // One folder is written with slashes and one with backslashes, so that both separators are put
    // to the test.
    for (const char* folder :
         {"/home/someone/.local/share/relko/boramnip/session_logs",
          "C:\\Users\\someone\\AppData\\Roaming\\relko\\boramnip\\session_logs"}) {
        SCOPED_TRACE(folder);
        rows.elsewhere = folder;
        // The records are given no bars here. Their day labels, such as 3/3, hold a slash without
        // spaces and would be taken for a path by the check below.
        records = {};
        records.sentence = "최근 7일 동안 1번 하셨습니다.";
        records.latest = "마지막 회: 3월 3일 10:00, 완료, 맞힘 1, 틀림 0, 도움 0번, 1분 미만";
        records.report_line = std::string(records_text::REPORT_SAVED);
        start();
        const auto no_path = [&](const char* screen) {
            // On the menu and at the game's end the note must be up, or finding no path there
            // would prove nothing. The records screen is excused from this.
            ASSERT_FALSE(scene().saved_elsewhere.empty() && std::string(screen) != "records")
                << screen << ": the note shows";
            for (const Placed& line : lines_of(canvas())) {
                const std::string& t = line.text;
                for (std::size_t at = t.find_first_of("/\\"); at != std::string::npos;
                     at = t.find_first_of("/\\", at + 1)) {
                    // A separator passes only with a space on both sides, as in a score of 1 / 2;
                    // one inside a word or at either end of the line fails. The bounds are tested
                    // first, so that the neighbours exist when they are read.
                    EXPECT_TRUE(at > 0 && at + 1 < t.size() && t[at - 1] == ' ' && t[at + 1] == ' ')
                        << screen << ": " << t;
                }
                // Parts of the folder's name are looked for as well, since a name shown without
                // its separators would pass the check above.
                for (const char* part : {"someone", "session_logs", "relko"}) {
                    EXPECT_EQ(t.find(part), std::string::npos) << screen << ": " << t;
                }
            }
        };
        core->apply(Command::start());
        core->apply(Command::back());
        no_path("menu");
        core->apply(Command::open_records());
        no_path("records");
        core->apply(Command::back());
        core->apply(Command::start());
        answer(true);
        core->apply(Command::next());
        answer(true);
        ASSERT_EQ(core->view().state, PlayState::GameComplete);
        no_path("game complete");
    }
}

TEST_F(ScreenSceneTest, EndScreensVeilTheScreenAndCentreTitleScoreAndWhatComesNext) {
    // The expected lines are made before the first start(), when there is no core to ask for its
    // layout, so the sizes come from a layout of the same screen.
    const FontSizes f = layout_for_screen({1440, 900}).fonts;
    struct Case {
        const char* what;
        bool whole_game;
        int alpha;
        std::string title;
        int title_y;
        std::string score;
        int score_y;
        // The hint, or a level end's sentence and its two choices.
        std::vector<Placed> after;
    };
    // Heights are written as offsets from 450, the middle of the 900 high screen, so a title at
    // 450 - 80 is centred on 370.
    const Case cases[] = {
        {"level complete",
         false,
         215,
         text("complete"),
         450 - 80,
         "이번 단계 점수 1 / 1",
         450 - 20,
         {Placed{text("level_end_good"), f.small, COLORS.BLACK, 720, 537}}},
        {"game complete",
         true,
         225,
         text("all_complete"),
         450 - 70,
         "전체 점수 1 / 2",
         450 - 10,
         {Placed{std::string(SCREEN_BUTTONS.game_end_hint), f.small, COLORS.DARK_GRAY, 720,
                 450 + 95}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        core->apply(Command::start());
        answer(true);
        if (c.whole_game) {
            core->apply(Command::next());
            // The last question is missed on purpose. Its repeat is then answered right, but that
            // earns no point, which is why the expected score is 1 / 2 and not 2 / 2.
            answer(false);
        }
        const Canvas& shown = canvas();
        ASSERT_FALSE(shown.items.empty());
        // Items are painted in order, so the veil has to lead or it would dim the texts of the end
        // screen too.
        ASSERT_TRUE(std::holds_alternative<Veil>(shown.items.front())) << "the veil comes first";
        EXPECT_EQ(std::get<Veil>(shown.items.front()).alpha, c.alpha);
        std::vector<Placed> expected{Placed{c.title, f.large, COLORS.SUCCESS, 720, c.title_y},
                                     Placed{c.score, f.medium, COLORS.BLACK, 720, c.score_y}};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        std::vector<Placed> lines = lines_of(shown);
        if (!c.whole_game) {
            // The two choices' labels follow, each in its button, the one
            // Space takes first, then "메인으로" under them.
            std::string labels;
            const auto& choices = scene().choices;
            ASSERT_EQ(choices.size(), 3u);
            // Whatever follows the three expected lines belongs to the choices. A label may be
            // wrapped, so each piece is only asked to lie in one of the buttons, and the pieces
            // are joined and compared as one text.
            for (std::size_t i = expected.size(); i < lines.size(); ++i) {
                EXPECT_TRUE(std::any_of(choices.begin(), choices.end(), [&](const auto& choice) {
                    return choice.rect.contains(lines[i].centre_x, lines[i].centre_y);
                }));
                labels += lines[i].text;
            }
            EXPECT_EQ(labels, text("choice_next_level") + text("choice_repeat_level") + "메인으로");
            EXPECT_TRUE(choices[0].primary);
            EXPECT_EQ(choices[2].command, Command::Kind::Menu);
            EXPECT_GT(choices[2].rect.y, choices[0].rect.bottom());
            EXPECT_LE(choices[2].rect.bottom(), 900);
            // Cuts the labels off so that the comparison below sees the title, score and sentence
            // alone. The smaller size is taken because resizing upwards would add empty lines and
            // hide what is missing.
            lines.resize(std::min(lines.size(), expected.size()));
        } else {
            // Its one button, named as the page names it, under the hint.
            const std::vector<SceneButton>& buttons = scene().buttons;
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(buttons[0].label, "메인으로");
            EXPECT_EQ(buttons[0].command, Command::menu());
            EXPECT_GT(buttons[0].rect.y, 450 + 95 + f.small / 2);
            EXPECT_LE(buttons[0].rect.bottom(), 900);
            // The button's label is the one line beyond the expected ones; it is checked by itself
            // and then removed, so that both cases end in the same comparison.
            ASSERT_EQ(lines.size(), expected.size() + 1);
            EXPECT_EQ(lines.back().text, "메인으로");
            lines.pop_back();
        }
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(ScreenSceneTest, UprightEndScreensSpreadTheirLinesAndPutTheChoicesBelowTheScore) {
    start({900, 1600});
    core->apply(Command::start());
    answer(true);
    const auto lines = lines_of(canvas());
    ASSERT_GE(lines.size(), 5u);
    // On the wide screen the title lies 80 and the score 20 above the middle; here the offsets
    // double, which puts them at 640 and 760 of 1600.
    EXPECT_EQ(lines[0].centre_y, 800 - 2 * 80) << "twice as far from the centre line";
    EXPECT_EQ(lines[1].centre_y, 800 - 2 * 20);
    // The sentence wrapped across the stage less its margins, between the
    // score and the choices; the choices one over the other, each label in
    // its button.
    const int medium = core->layout().fonts.medium;
    const auto& choices = scene().choices;
    ASSERT_EQ(choices.size(), 3u);
    std::string sentence;
    // The title and score stand before the sentence and the three labels after it. With seven
    // lines, 2 and 3 are the sentence, and their joined text must give it back whole.
    for (std::size_t i = 2; i + 3 < lines.size(); ++i) {
        const int width = measures.text_width(lines[i].text, medium);
        EXPECT_EQ(lines[i].size, medium);
        EXPECT_GE(lines[i].centre_x - width / 2, 40);
        EXPECT_LE(lines[i].centre_x + width / 2, 900 - 40);
        EXPECT_GT(lines[i].centre_y, lines[1].centre_y);
        EXPECT_LT(lines[i].centre_y, choices[0].rect.y);
        sentence += lines[i].text;
    }
    EXPECT_EQ(sentence, text("level_end_good"));
    for (std::size_t i = 0; i < 3; ++i) {
        // The labels are the last three lines, in the order of the choices, each on a single line.
        const Placed& label = lines[lines.size() - 3 + i];
        EXPECT_EQ(label.text, choices[i].text);
        EXPECT_TRUE(choices[i].rect.contains(label.centre_x, label.centre_y));
    }
    EXPECT_EQ(choices[2].text, "메인으로");
    EXPECT_LT(choices[0].rect.bottom(), choices[1].rect.y);
    EXPECT_LT(choices[1].rect.bottom(), choices[2].rect.y);
    EXPECT_LE(choices[2].rect.bottom(), 1600);
}

TEST_F(ScreenSceneTest, TheGuideShowsItsLinesFromTheScrolledOneWithinItsBand) {
    start();
    core->apply(Command::open_guide());
    const FontSizes f = core->layout().fonts;
    const auto& guide = texts.guide_lines();
    // A little smaller than the small size, so that all of it shows.
    const int size = guide_text_size(measures, f.small, static_cast<int>(guide.size()), 900);
    EXPECT_LE(size, f.small);
    EXPECT_GE(size, kSmallestGuideText);
    const int step = std::max(24, measures.line_skip(size));
    // The first line is at 110 and the last may be no lower than 840. A guide of 30 lines would
    // have 29 steps in those 730 pixels, so a step of 25 at most.
    EXPECT_LE(110 + static_cast<int>(guide.size() - 1) * step, 900 - 60)
        << "every line shows unscrolled";
    for (const int scroll : {0, 3, 30}) {
        SCOPED_TRACE(scroll);
        // The command takes a change and not a position, and a negative one moves down the guide.
        // The core is kept between rounds, so going from 3 to 30 sends 3 - 30, which is -27.
        core->apply(Command::scroll(core->view().guide_scroll - scroll));
        ASSERT_EQ(core->view().guide_scroll, scroll);
        const auto lines = items_of<TextLine>(canvas());
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front().text, text("guide_title"));
        EXPECT_EQ(lines.back().text, text("press_esc"));
        std::vector<std::pair<std::string, int>> shown;
        // The first and last lines are the title and the way back, which do not scroll.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i].x, 42);
            EXPECT_EQ(lines[i].size, size);
            shown.emplace_back(lines[i].text, lines[i].y);
        }
        // Each line a step under the one before, the scrolled one at the
        // top of the band from 80 to 60 over the bottom.
        std::vector<std::pair<std::string, int>> expected;
        for (std::size_t i = 0; i < guide.size(); ++i) {
            const int y = 110 + (static_cast<int>(i) - scroll) * step;
            if (80 <= y && y <= 900 - 60) {
                expected.emplace_back(guide[i].empty() ? " " : std::string(guide[i]), y);
            }
        }
        EXPECT_EQ(shown, expected) << "a blank line is kept as a space";
    }
}

TEST_F(ScreenSceneTest, TheUprightGuideWrapsItsLinesAndScrollsByWrappedLines) {
    start({900, 1600});
    core->apply(Command::open_guide());
    const FontSizes f = core->layout().fonts;
    // The guide's own lines stand at its left margin; the title is large,
    // the way back centred under them.
    const auto guide_lines = [&] {
        std::vector<TextLine> body;
        for (const TextLine& line : items_of<TextLine>(canvas())) {
            // The left margin and the small size together pick out the guide's lines: the title
            // has another size, and the centred way back another place.
            if (line.x == 42 && line.size == f.small) {
                body.push_back(line);
            }
        }
        return body;
    };
    // The lines are taken as copies before the scroll, so they can be compared with those of the
    // scene built after it.
    const auto at_top = guide_lines();
    const auto all = items_of<TextLine>(canvas());
    core->apply(Command::scroll(-1));
    const auto one_down = guide_lines();
    ASSERT_GT(at_top.size(), 3u);
    const int step = measures.line_skip(f.small);
    for (const TextLine& line : at_top) {
        EXPECT_LE(line.x + measures.text_width(line.text, line.size), 900 - 42)
            << line.text << ": wrapped into the stage";
    }
    // The second line at the top now stands where the first did.
    ASSERT_GE(one_down.size(), 2u);
    // One step of scrolling moves by a line as shown, not by a whole entry of the guide, so an
    // entry wrapped into two lines leaves the top one line at a time.
    EXPECT_EQ(one_down[0].text, at_top[1].text);
    EXPECT_EQ(one_down[0].y, at_top[1].y - step);
    ASSERT_EQ(all.front().size, f.large);
    EXPECT_EQ(all.front().text, text("guide_title"));
    // The way back may be wrapped as well, so the last line need only be the end of its text.
    EXPECT_TRUE(text("press_esc").ends_with(all.back().text)) << "the way back last";
    EXPECT_EQ(all.back().color, COLORS.DARK_GRAY);
    for (const TextLine& line : one_down) {
        EXPECT_GE(line.y, all.front().y + f.large) << "under the title";
        EXPECT_LE(line.y + step, all.back().y) << "over the way back";
    }
}

// Two sessions of one day: each one's start under its day, both over the
// way back.
TEST_F(ScreenSceneTest, TheRecordsScreenTellsSessionsOfOneDayApartByTheirTime) {
    records.sentence = "최근 7일 동안 3번 하셨습니다.";
    records.bars = {{"3/2", 0.5, ""}, {"3/3", 1.0, "09:30"}, {"3/3", 0.25, "14:05"}};
    records.report_line = std::string(records_text::REPORT_SAVED);
    start();
    core->apply(Command::open_records());
    const auto lines = lines_of(canvas());
    // Collects every line with exactly this text in drawing order, so for a day with two sessions
    // the first find is the earlier bar.
    const auto at = [&](std::string_view wanted) {
        std::vector<Placed> found;
        for (const Placed& line : lines) {
            if (line.text == wanted) {
                found.push_back(line);
            }
        }
        return found;
    };
    ASSERT_EQ(at("3/3").size(), 2u);
    ASSERT_EQ(at("09:30").size(), 1u);
    ASSERT_EQ(at("14:05").size(), 1u);
    // The time and the day are matched by their centres, as the two texts differ in width.
    EXPECT_EQ(at("09:30")[0].centre_x, at("3/3")[0].centre_x) << "under its own day";
    EXPECT_EQ(at("14:05")[0].centre_x, at("3/3")[1].centre_x);
    EXPECT_GT(at("14:05")[0].centre_y, at("3/3")[1].centre_y);
    EXPECT_LT(at("14:05")[0].centre_y, at(records_text::REPORT_SAVED)[0].centre_y);
    EXPECT_TRUE(at("3/2").size() == 1u);
}

TEST_F(ScreenSceneTest, TheRecordsScreenChartsEachSessionsShareUnderItsSentence) {
    records.sentence = "최근 7일 동안 2번 하셨습니다.";
    // The middle session has no share at all, which is not the same as a share of 0: it gets its
    // day and a note that there were no answers, but no bar.
    records.bars = {{"3/1", 0.5, ""}, {"3/2", std::nullopt, ""}, {"3/3", 1.0, ""}};
    records.latest = "마지막 회: 3월 3일 10:00, 완료, 맞힘 5, 틀림 0, 10분";
    records.report_line = std::string(records_text::REPORT_SAVED);
    start();
    core->apply(Command::open_records());
    ASSERT_EQ(core->view().state, PlayState::Records);
    const Canvas& shown = canvas();
    const auto lines = lines_of(shown);
    ASSERT_FALSE(lines.empty());
    const FontSizes f = core->layout().fonts;
    EXPECT_EQ(lines[0], (Placed{std::string(records_text::TITLE), f.large, COLORS.BLACK, 720,
                                f.large * 5 / 6}));
    const auto panels = items_of<PanelShape>(shown);
    ASSERT_EQ(panels.size(), 1u) << "the chart's panel";
    const Rect chart = panels[0].rect;
    const auto bars = items_of<PlainFill>(shown);
    // The baseline is drawn first and the bars follow in the order of the sessions. The one
    // without a share is passed over, so bars[1] is the half and bars[2] the full one.
    ASSERT_EQ(bars.size(), 3u) << "the baseline and two bars: a session without answers has none";
    const PlainFill& baseline = bars[0];
    EXPECT_EQ(baseline.color, COLORS.PANEL_BORDER);
    EXPECT_EQ(bars[1].color, COLORS.HEADER);
    // One pixel is allowed for rounding: a full height of 101 over a half of 50 still passes.
    EXPECT_NEAR(bars[2].rect.h, 2 * bars[1].rect.h, 1) << "a full bar twice a half one";
    for (const PlainFill& bar : {bars[1], bars[2]}) {
        // Bars grow upwards, so their lower edge meets the top of the baseline whatever their
        // height.
        EXPECT_EQ(bar.rect.bottom(), baseline.rect.y) << "bars stand on the baseline";
        EXPECT_GT(bar.rect.y, chart.y);
    }
    std::vector<std::string> texts_shown;
    for (const Placed& line : lines) {
        texts_shown.push_back(line.text);
    }
    for (const char* expected : {"50%", "100%", "답 없음", "3/1", "3/2", "3/3"}) {
        EXPECT_THAT(texts_shown, ::testing::Contains(expected));
    }
    // The sentence over the chart; the latest session and the report under it.
    const auto text_at = [&](std::string_view wanted) {
        // The start of a line is enough, since a long sentence may be wrapped. A text that is not
        // found is reported as a failure, and the 0 only lets the remaining checks run.
        for (const Placed& line : lines) {
            if (line.text.starts_with(wanted)) {
                return line.centre_y;
            }
        }
        ADD_FAILURE() << "no line " << wanted;
        return 0;
    };
    EXPECT_LT(text_at("최근 7일"), chart.y);
    EXPECT_GT(text_at("마지막 회"), chart.bottom());
    EXPECT_GT(text_at(records_text::REPORT_SAVED), text_at("마지막 회"));
    EXPECT_GT(text_at(records_text::BACK_HINT), text_at(records_text::REPORT_SAVED));

    // The records are handed to the builder on each build, so emptying the list and opening the
    // screen again is enough to show the case without sessions.
    records.bars.clear();
    core->apply(Command::back());
    core->apply(Command::open_records());
    EXPECT_THAT(items_of<PanelShape>(canvas()), ::testing::IsEmpty()) << "no sessions: no chart";
}

TEST_F(ScreenSceneTest, TheBoardsHeaderAndToastSitOnTheirPanels) {
    start();
    core->apply(Command::start());
    const Trial& trial = *core->view().trial();
    let_question_settle(*core);
    // No tick follows the press, so the feedback is still running and the toast is on the canvas.
    core->apply(Command::press(trial.correct_index));
    const Canvas& shown = canvas();
    const FontSizes f = core->layout().fonts;
    // Header: its panel, then its lines on it; the toast last, on its own.
    ASSERT_TRUE(std::holds_alternative<PanelShape>(shown.items.front()));
    EXPECT_EQ(std::get<PanelShape>(shown.items.front()).rect, core->layout().top_bar());
    // The header's lines come before the board's panel.
    std::vector<TextLine> lines;
    // Gathers the header's lines from behind its panel up to the next panel. Anything there that
    // is neither panel nor text makes std::get throw, which fails the test.
    for (std::size_t i = 1; i < shown.items.size(); ++i) {
        if (std::holds_alternative<PanelShape>(shown.items[i])) {
            break;
        }
        lines.push_back(std::get<TextLine>(shown.items[i]));
    }
    ASSERT_TRUE(std::holds_alternative<TextLine>(shown.items.back()));
    // The toast's text is the very last item, so it is added by hand and becomes the fifth line,
    // after the header's four.
    lines.push_back(std::get<TextLine>(shown.items.back()));
    ASSERT_EQ(lines.size(), 5u) << "level, question, instruction, score; the toast last";
    EXPECT_EQ(lines[0].text, "단계 1");
    EXPECT_EQ(lines[0].x, 40);
    EXPECT_EQ(lines[1].y, lines[0].y + measures.line_skip(f.small))
        << "the header's two lines a line apart, never touching";
    EXPECT_GE(lines[1].y, lines[0].y + measures.text_height(f.small));
    EXPECT_GE(lines[0].y, core->layout().top_bar().y);
    EXPECT_LE(lines[1].y + measures.text_height(f.small), core->layout().top_bar().bottom());
    EXPECT_EQ(lines[3].text, "점수 1");
    // The score is set from the right: its left edge plus its measured width must come to 1400,
    // however many digits it has.
    EXPECT_EQ(lines[3].x + measures.text_width(lines[3].text, f.small), 1440 - 40)
        << "the score ends at the bar's right margin";
    for (const TextLine& line : lines) {
        EXPECT_TRUE(line.on_panel) << line.text;
    }
    const TextLine& toast = lines.back();
    EXPECT_EQ(toast.text, text("correct"));
    EXPECT_EQ(toast.color, COLORS.SUCCESS);
    // The panel must come directly before the text in the items, so that it is painted under the
    // toast and over the header.
    const auto* toast_panel = std::get_if<PanelShape>(&shown.items[shown.items.size() - 2]);
    ASSERT_NE(toast_panel, nullptr);
    EXPECT_EQ(toast_panel->border, COLORS.SUCCESS);
    // Over the header bar: it hides neither an option nor the money.
    EXPECT_EQ(toast_panel->rect, core->layout().top_bar());
    for (const relko::Rect& option : core->view().layout.options) {
        EXPECT_LE(toast_panel->rect.bottom(), option.y);
    }
    EXPECT_LE(toast_panel->rect.bottom(), core->view().layout.board.y);
    EXPECT_EQ(toast.y + measures.text_height(f.medium) / 2, toast_panel->rect.centery());
}

TEST_F(ScreenSceneTest, ThePageBuildLeavesEveryTextAndDialogToThePage) {
    start();
    // Both canvases are built from the same state. The desktop's must hold something, so that an
    // empty one for the page cannot come from a screen that has nothing to show.
    const auto nothing = [&](const char* screen) {
        SCOPED_TRACE(screen);
        EXPECT_THAT(canvas(TextsShown::OnPage).items, ::testing::IsEmpty());
        EXPECT_THAT(canvas(TextsShown::OnCanvas).items, ::testing::Not(::testing::IsEmpty()));
    };
    nothing("menu");
    core->apply(Command::open_guide());
    nothing("guide");
    core->apply(Command::back());
    core->apply(Command::start());
    // Each level has a single question, so one right answer ends the first level and, after next,
    // another ends the game.
    answer(true);
    nothing("level complete");
    core->apply(Command::next());
    answer(true);
    nothing("game complete");
}

}  // namespace
}  // namespace boramnip::testing

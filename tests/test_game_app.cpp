// The game with no media library: built, given commands and asked for
// its scene with stand-in measures, a stand-in session log and a stand-in
// reader of the records. This program links no SDL.
#include "app/choice_game.h"
#include "fixed_measures.h"
#include "scene_levels.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using relko::Rect;

// Counts its readings; each gives the records it holds then.
class CountingRecords : public RecordsReader {
  public:
    // Hands back a copy, so a test can change shown afterwards without altering what an earlier
    // reading gave the game.
    RecordsShown read() override {
        ++reads;
        return shown;
    }
    RecordsShown shown;
    int reads = 0;
};

// GoogleTest builds this fixture anew for each test, so reads starts at 0 every time. A game local
// to a test body is destroyed before these members.
class GameAppTest : public ::testing::Test {
  protected:
    NoRows rows;
    CountingRecords records;
};

// One row of the table: window, option columns and prompt lines go in, the rectangles (x, y,
// width, height) come out. Options run left to right, then down.
struct LayoutCase {
    ScreenSize screen;
    int columns;
    int prompt_lines;
    Rect board;
    Rect prompt;
    std::vector<Rect> options;
};

TEST_F(GameAppTest, LayoutMatchesTheWorkedTable) {
    // In the first case the prompt sits 28 px inside the board's sides and 20 px inside its top
    // and bottom: 1120 - 56 = 1064, 172 - 40 = 132. The board ends at 130 + 172 = 302 and the
    // options start 26 px lower, at 328. Each is 115 high with a 24 px gap, so the next is at 467
    // and the last ends at 860, 40 px above the window's bottom. Two columns share the width less
    // one gap: (1120 - 24) / 2 = 548, the second at 160 + 548 + 24 = 732.
    const std::vector<LayoutCase> cases = {
        {{1440, 900},
         1,
         4,
         {160, 130, 1120, 172},
         {188, 150, 1064, 132},
         {{160, 328, 1120, 115},
          {160, 467, 1120, 115},
          {160, 606, 1120, 115},
          {160, 745, 1120, 115}}},
        {{1440, 900},
         1,
         5,
         {160, 130, 1120, 248},
         {188, 150, 1064, 208},
         {{160, 404, 1120, 96}, {160, 524, 1120, 96}, {160, 644, 1120, 96}, {160, 764, 1120, 96}}},
        {{1440, 900},
         2,
         4,
         {160, 130, 1120, 380},
         {188, 150, 1064, 340},
         {{160, 536, 548, 126}, {732, 536, 548, 126}, {160, 686, 548, 126}, {732, 686, 548, 126}}},
        {{1440, 900},
         2,
         5,
         {160, 130, 1120, 460},
         {188, 150, 1064, 420},
         {{160, 616, 548, 96}, {732, 616, 548, 96}, {160, 736, 548, 96}, {732, 736, 548, 96}}},
        {{1100, 740},
         1,
         7,
         {40, 130, 1020, 172},
         {68, 150, 964, 132},
         {{40, 328, 1020, 75}, {40, 427, 1020, 75}, {40, 526, 1020, 75}, {40, 625, 1020, 75}}},
        {{1100, 740},
         2,
         1,
         {40, 130, 1020, 268},
         {68, 150, 964, 228},
         {{40, 424, 498, 126}, {562, 424, 498, 126}, {40, 574, 498, 126}, {562, 574, 498, 126}}},
        {{1100, 740},
         2,
         5,
         {40, 130, 1020, 328},
         {68, 150, 964, 288},
         {{40, 484, 498, 96}, {562, 484, 498, 96}, {40, 604, 498, 96}, {562, 604, 498, 96}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) +
                     " columns " + std::to_string(c.columns) + " lines " +
                     std::to_string(c.prompt_lines));
        // The game lays out the question it shows: a game of that many
        // columns whose first question has that many lines.
        std::string prompt = "a";
        // The first line is already there, so counting starts at 1.
        for (int i = 1; i < c.prompt_lines; ++i) {
            prompt += "\nb";
        }
        auto levels = std::make_unique<SceneLevels>();
        // Has to be set before the levels are moved into the game, since the pointer is null
        // afterwards. The four options match the 4 passed to lay_out_play below.
        levels->first_question = Trial(prompt, "1", {"1", "2", "3", "4"});
        ChoiceGame layout_game(std::move(levels), rows, records, layout_for_screen(c.screen),
                               c.columns);
        layout_game.apply(Command::start());
        const PlayLayout& layout = layout_game.view().layout;
        EXPECT_EQ(layout.board, c.board);
        EXPECT_EQ(layout.prompt, c.prompt);
        EXPECT_EQ(layout.options, c.options);
        // The same value comes straight from the layout function.
        EXPECT_EQ(lay_out_play(layout_for_screen(c.screen), 4, c.columns, c.prompt_lines > 4),
                  layout);
    }
}

// The board comes out 380 px high, as in the two-column, four-line case above, and ends at 510
// instead of filling the 900 px window.
TEST(PlayLayoutTest, NoOptionsStillReservesOneRow) {
    const PlayLayout layout = lay_out_play(layout_for_screen({1440, 900}), 0, 1, false);
    EXPECT_TRUE(layout.options.empty());
    EXPECT_EQ(layout.board, (Rect{160, 130, 1120, 380}));
}

TEST_F(GameAppTest, TheRecordsAreReadWhenTheirScreenOpensAndOnlyThen) {
    ChoiceGame game(std::make_unique<SceneLevels>(), rows, records, layout_for_screen({1440, 900}),
                    1);
    FixedMeasures measures;
    records.shown.sentence = "최근 7일 동안 1번 하셨습니다.";
    // Passes through the guide, a question and its answer, and ends on the menu. The tick after
    // each command would also expose a reading made by the frame step.
    for (const Command& command : {Command::open_guide(), Command::back(), Command::start(),
                                   Command::press(0), Command::back()}) {
        game.apply(command);
        game.tick();
    }
    EXPECT_EQ(records.reads, 0) << "no other command reads them";
    ASSERT_EQ(game.view().state, PlayState::Menu);

    EXPECT_TRUE(game.apply(Command::open_records()));
    EXPECT_EQ(game.view().state, PlayState::Records);
    EXPECT_EQ(records.reads, 1);
    // Builds a new scene on each call, so it reports what the game shows at that moment.
    const auto shows = [&](const std::string& text) {
        for (const CanvasItem& item : game.build_scene(measures).canvas.items) {
            if (const auto* line = std::get_if<TextLine>(&item); line && line->text == text) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(shows(records.shown.sentence)) << "the records read are the ones shown";

    EXPECT_FALSE(game.apply(Command::open_records())) << "already open";
    // Only a second reading could bring this new sentence to the screen, so its absence shows that
    // the game keeps what it read on opening.
    records.shown.sentence = "최근 7일 동안 2번 하셨습니다.";
    game.tick();
    EXPECT_EQ(records.reads, 1);
    EXPECT_FALSE(shows(records.shown.sentence)) << "not read again while the screen is up";

    game.apply(Command::back());
    EXPECT_TRUE(game.apply(Command::open_records()));
    EXPECT_EQ(records.reads, 2) << "read afresh each time it opens";
    EXPECT_TRUE(shows(records.shown.sentence));
}

TEST_F(GameAppTest, ThePageBuildsToastIsShorterAndItsCanvasShowsNoText) {
    ChoiceGame game(std::make_unique<SceneLevels>(), rows, records, layout_for_screen({1440, 900}),
                    1);
    FixedMeasures measures;
    game.apply(Command::start());
    game.apply(Command::press(0));
    // No tick has run since the press, so the timer still holds its starting value.
    EXPECT_EQ(game.view().feedback_timer, FEEDBACK_DURATION);
    game.show_texts_on_page(true);
    game.apply(Command::back());
    game.apply(Command::start());
    game.apply(Command::press(game.view().trial()->correct_index));
    EXPECT_EQ(game.view().feedback_timer, FPS);
    for (const CanvasItem& item : game.build_scene(measures).canvas.items) {
        EXPECT_FALSE(std::holds_alternative<TextLine>(item));
    }
    EXPECT_FALSE(game.scene().toast.empty()) << "the toast is the page's to show";
}

}  // namespace
}  // namespace boramnip::testing

// The play core alone, linked without the media library: its rules and the
// session rows it asks for, driven by commands and ticks only.
#include "core/play_core.h"
#include "journal_recorder.h"
#include "scripted_level_source.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using ::testing::ElementsAre;

// Two levels of two questions each; option 1 is always right.
std::vector<ScriptedLevel> two_by_two() {
    // Gives four questions in all, the total that the whole-game test expects at its end. Option 0
    // serves as the wrong answer.
    return {ScriptedLevel{{scripted_trial("a"), scripted_trial("b")}, std::nullopt},
            ScriptedLevel{{scripted_trial("c"), scripted_trial("d")}, std::nullopt}};
}

class PlayCoreTest : public ::testing::Test {
  protected:
    // The core is handed this journal when it is built, so the journal is declared first: it then
    // exists before the core and is destroyed after it.
    Journal journal;
    PlayCore core{std::make_unique<ScriptedLevelSource>(two_by_two()),
                  journal,
                  layout_for_screen({1440, 900}),
                  1,
                  3,
                  "ko"};

    // Answers and moves on: a right answer's toast runs out, a wrong
    // answer's count is left with "다음" once it takes presses.
    void answer(int option) {
        // A wrong answer leads to the walkthrough, which refuses to move on until
        // walkthrough_waits() is true, so the loop ticks up to that point before sending next. A
        // right answer leads to the toast, which three ticks bring to its end. On return the core
        // has left the answered question.
        ASSERT_TRUE(core.apply(Command::press(option)));
        if (core.view().state == PlayState::Walkthrough) {
            while (!core.view().walkthrough_waits()) {
                core.tick();
            }
            ASSERT_TRUE(core.apply(Command::next()));
            return;
        }
        ASSERT_EQ(core.view().state, PlayState::Feedback);
        for (int i = 0; i < 3; ++i) {
            core.tick();
        }
    }
};

TEST_F(PlayCoreTest, AWholeGameAsksForOneRowAndEndsOnGameComplete) {
    EXPECT_TRUE(core.apply(Command::confirm()));
    answer(1);
    answer(0);
    ASSERT_TRUE(core.view().practice) << "the missed last question, once more";
    // Takes the right option from the view, so the step does not rest on where the repeated
    // question puts it.
    answer(core.view().trial()->correct_index);
    EXPECT_EQ(core.view().state, PlayState::LevelComplete);
    // One right out of two: the repeated question was answered correctly, yet it raises neither
    // the score nor the number of questions.
    EXPECT_EQ(core.view().level_summary, (LevelSummary{1, 2}));
    // A press with -1 hits no option, but it moves on from screens that take a press anywhere. On
    // the menu the same command starts the game.
    EXPECT_TRUE(core.apply(Command::press(-1)));
    answer(1);
    answer(1);
    EXPECT_EQ(core.view().state, PlayState::GameComplete) << "the last level ends the game";
    EXPECT_EQ(core.view().total_score, 3);
    EXPECT_EQ(core.view().total_trials, 4);
    EXPECT_TRUE(core.apply(Command::confirm()));
    EXPECT_EQ(core.view().state, PlayState::Menu);
    // The number after "right" or "wrong" is the score so far, so a wrong answer repeats the one
    // before it. The repeated question has no entry, and the whole game has one start and one
    // finish.
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "right 1", "wrong 1", "right 2", "right 3",
                                           "finish completed"));
}

// Going back during play closes the session as stopped. Quitting afterwards is still accepted, but
// it finds no open session and must not write a second finish.
TEST_F(PlayCoreTest, LeavingOrQuittingFinishesAnOpenSessionOnce) {
    core.apply(Command::start());
    answer(1);
    EXPECT_TRUE(core.apply(Command::back()));
    EXPECT_TRUE(core.apply(Command::quit()));  // the window closed on the menu
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "right 1", "finish stopped"));
    EXPECT_FALSE(core.view().session_open);
}

TEST_F(PlayCoreTest, EachCommandActsOnlyWhereItMeansSomething) {
    struct Row {
        Command command;
        bool on_menu;
    };
    const std::vector<Row> rows = {
        {Command::confirm(), true},      {Command::press(-1), true},
        {Command::back(), false},        {Command::open_guide(), true},
        {Command::open_records(), true}, {Command::scroll(1), false},
        {Command::start(), true},        {Command::next(), false},
        {Command::menu(), false},        {Command::focus(relko::FocusMove::Down), false},
        {Command::answer(0), false},     {Command::help(), false},
        {Command::repeat(), false},      {Command::rest(), false},
        {Command::resume(), false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // A new core for each row, because an accepted command leaves the menu and the next row
        // would then be tested on another screen. These cores share the fixture's journal, which
        // is why it is emptied afterwards.
        PlayCore fresh(std::make_unique<ScriptedLevelSource>(two_by_two()), journal,
                       layout_for_screen({1440, 900}), 1, 3, "ko");
        EXPECT_EQ(fresh.apply(rows[i].command), rows[i].on_menu);
    }
    journal.calls.clear();  // the fresh cores' sessions
    core.apply(Command::start());
    EXPECT_FALSE(core.apply(Command::open_guide())) << "the guide opens from the menu only";
    EXPECT_FALSE(core.apply(Command::open_records())) << "so do the records";
    EXPECT_FALSE(core.apply(Command::start()));
    EXPECT_TRUE(core.apply(Command::focus(relko::FocusMove::Down)));
    EXPECT_EQ(core.view().focus, 1);
    EXPECT_FALSE(core.apply(Command::press(7))) << "a press beside every option answers nothing";
    EXPECT_EQ(core.view().state, PlayState::Playing);
    // The options are numbered 0 to 3, so 4 is the first number past the end. Unlike press, which
    // stands for a touch, answer names the option itself, and both have to check the range.
    EXPECT_FALSE(core.apply(Command::answer(2 + 2))) << "no fifth option";
    EXPECT_TRUE(core.apply(Command::answer(1)));
    EXPECT_EQ(core.view().state, PlayState::Feedback);
    EXPECT_FALSE(core.apply(Command::answer(1))) << "one answer per question";
    EXPECT_TRUE(core.apply(Command::menu())) << "the page's leave button during play";
    EXPECT_EQ(core.view().state, PlayState::Menu);
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "right 1", "finish stopped"));
}

// The session's time in use runs on every command the player gives that
// the game acts on, whatever the input; a command that does nothing, or
// any command outside a session, does not keep it running.
TEST_F(PlayCoreTest, TheRecorderHearsOfEveryCommandThatActedInASession) {
    struct Step {
        Command command;
        int inputs;  // heard so far
    };
    const Step steps[] = {
        {Command::open_guide(), 0},                   // the guide from the menu: no session
        {Command::scroll(-1), 0},                     // reading it
        {Command::back(), 0},                         // back on the menu
        {Command::start(), 1},                        // the session opens
        {Command::focus(relko::FocusMove::Down), 2},  // an arrow key
        {Command::press(7), 2},                       // a press beside every option
        {Command::answer(1), 3},                      // the page's answer button
        {Command::confirm(), 3},                      // nothing to confirm in the toast
        {Command::back(), 3},                         // the end: the finish carries it
        {Command::focus(relko::FocusMove::Down), 3},  // on the menu again
    };
    // The counter runs on through the steps, so an unchanged number means the command was not
    // reported: press(7) leaves it at 2, and the answer after it makes it 3.
    for (const Step& step : steps) {
        core.apply(step.command);
        EXPECT_EQ(journal.inputs, step.inputs) << static_cast<int>(step.command.kind);
    }
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "right 1", "finish stopped"));
}

TEST_F(PlayCoreTest, ANewLayoutKeepsTheQuestionTheFocusAndTheSession) {
    core.set_layout(layout_for_screen({900, 1948}));  // before any question: nothing to lay out
    // On the menu the new size is stored without laying out any options, as there is no question
    // to lay them out for.
    EXPECT_TRUE(core.view().layout.options.empty());
    core.set_layout(layout_for_screen({1440, 900}));
    core.apply(Command::start());
    core.apply(Command::focus(relko::FocusMove::Down));
    // Keeps a copy of the text to compare after the change; a new question drawn by set_layout
    // would show as a different prompt.
    const std::string question = core.view().trial()->prompt;
    const auto calls = journal.calls;

    const Layout upright = layout_for_screen({900, 1948});
    core.set_layout(upright);
    EXPECT_EQ(core.view().layout, lay_out_play(upright, 4, 1, false));
    EXPECT_EQ(core.view().state, PlayState::Playing);
    EXPECT_EQ(core.view().focus, 1);
    EXPECT_EQ(core.view().trial()->prompt, question);
    EXPECT_EQ(journal.calls, calls) << "no session started or finished";
    // Moves on to the second question, which has to be laid out for the upright screen and not for
    // the size the core was built with.
    answer(1);
    EXPECT_EQ(core.view().layout, lay_out_play(upright, 4, 1, false)) << "the next question too";
}

TEST_F(PlayCoreTest, TheRecordsScreenTakesOnlyTheWayBack) {
    struct Row {
        Command command;
        bool back_to_menu;
    };
    const std::vector<Row> rows = {
        {Command::back(), true},        {Command::press(-1), true},
        {Command::confirm(), false},    {Command::start(), false},
        {Command::open_guide(), false}, {Command::open_records(), false},
        {Command::next(), false},       {Command::menu(), false},
        {Command::scroll(1), false},    {Command::focus(relko::FocusMove::Down), false},
        {Command::answer(0), false},    {Command::help(), false},
        {Command::repeat(), false},     {Command::rest(), false},
        {Command::resume(), false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The rows share one core, so each starts by opening the records from the menu. The back
        // at the end of the round returns there; after a row that already went back, it does
        // nothing.
        ASSERT_TRUE(core.apply(Command::open_records()));
        ASSERT_EQ(core.view().state, PlayState::Records);
        EXPECT_EQ(core.apply(rows[i].command), rows[i].back_to_menu);
        EXPECT_EQ(core.view().state, rows[i].back_to_menu ? PlayState::Menu : PlayState::Records);
        core.apply(Command::back());
    }
    EXPECT_TRUE(journal.calls.empty()) << "looking at the records is no session";
}

TEST_F(PlayCoreTest, AFinishThatWentElsewhereIsInTheViewUntilTheNextFinish) {
    // The fake journal hands this text over when a session finishes, as if the rows had gone to
    // another folder.
    journal.elsewhere = "/home/a/.local/share/relko/boramnip/session_logs";
    core.apply(Command::start());
    answer(1);
    core.apply(Command::back());
    EXPECT_EQ(core.view().rows_saved_elsewhere, journal.elsewhere);
    core.apply(Command::start());
    EXPECT_EQ(core.view().rows_saved_elsewhere, journal.elsewhere) << "kept while nothing finishes";
    // The next finish reports no other place, and that must clear the old message. Without this a
    // player would go on being told of a folder that no longer matters.
    journal.elsewhere.reset();
    core.apply(Command::back());
    EXPECT_EQ(core.view().rows_saved_elsewhere, std::nullopt);
}

}  // namespace
}  // namespace boramnip::testing

// No answer by accident and no level ended by a stray tap: the first
// moments of a new question take no press as its answer, a second press
// where the last answer was is the same finger again, and "그만하기" asks
// before it leaves. Driven by commands and ticks only, with no clock.
#include "core/play_core.h"
#include "journal_recorder.h"
#include "question_settle.h"
#include "scripted_level_source.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using ::testing::ElementsAre;

// One level of three questions; option 1 is always right.
std::vector<ScriptedLevel> three_questions() {
    // The letters become the prompts, which is how the tests tell which question is on: "b" is the
    // second.
    return {ScriptedLevel{{scripted_trial("a"), scripted_trial("b"), scripted_trial("c")},
                          std::nullopt}};
}

// Ticks that a right answer's toast lasts before the next question is up. Small, so that waiting
// it out stays a short loop.
constexpr int kToast = 3;

class PressGuardTest : public ::testing::Test {
  protected:
    // Declared before core, which is built with it: members are constructed in this order and
    // destroyed in reverse.
    Journal journal;
    PlayCore core{std::make_unique<ScriptedLevelSource>(three_questions()),
                  journal,
                  layout_for_screen({1440, 900}),
                  1,
                  kToast,
                  "ko"};

    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            core.tick();
        }
    }
    // A right answer by a press once the question settled, its toast run out.
    void answer_right() {
        // Needed first: a press in a question's first moments is refused, and the press below must
        // count.
        let_question_settle(core);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(core.apply(Command::press(1)));
        ticks(kToast);
        ASSERT_EQ(core.view().state, PlayState::Playing);
    }
};

// Two waits are probed on both sides of their limit. A place other than the last answer's opens at
// ANSWER_SETTLE_FRAMES, the last answer's own place at the longer SAME_PLACE_SETTLE_FRAMES. One
// frame less is still refused, and Space waits for neither.
TEST_F(PressGuardTest, ANewQuestionTakesNoPressInItsFirstMoments) {
    struct Row {
        const char* what;
        int frames_after;  // frames since the question appeared
        Command command;
        // Serves twice: as the expected return of apply and to choose the state and count expected
        // after it.
        bool answers;
    };
    // Each on the second question, the first answered on option 1.
    const std::vector<Row> rows = {
        {"a tap at once", 0, Command::press(2), false},
        {"the page's button at once", 0, Command::answer(2), false},
        {"a tap just inside the moment", ANSWER_SETTLE_FRAMES - 1, Command::press(2), false},
        {"a tap elsewhere after it", ANSWER_SETTLE_FRAMES, Command::press(2), true},
        {"the page's button elsewhere after it", ANSWER_SETTLE_FRAMES, Command::answer(0), true},
        {"the same place soon after", ANSWER_SETTLE_FRAMES, Command::press(1), false},
        {"the same place by the page soon after", SAME_PLACE_SETTLE_FRAMES - 1, Command::answer(1),
         false},
        {"the same place a while later", SAME_PLACE_SETTLE_FRAMES, Command::press(1), true},
        {"Space at once: a key is no stray tap", 0, Command::confirm(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A core for each row, so that no row inherits another's last answer or elapsed frames.
        // The journal is shared, but its calls are not compared here.
        PlayCore fresh(std::make_unique<ScriptedLevelSource>(three_questions()), journal,
                       layout_for_screen({1440, 900}), 1, kToast, "ko");
        fresh.apply(Command::start());
        let_question_settle(fresh);
        ASSERT_TRUE(fresh.apply(Command::press(1)));
        // The last of these ticks brings up question "b", so frames_after counts from that point
        // and 0 means no tick at all.
        for (int i = 0; i < kToast; ++i) {
            fresh.tick();
        }
        ASSERT_EQ(fresh.view().state, PlayState::Playing);
        ASSERT_EQ(fresh.view().trial()->prompt, "b");
        for (int i = 0; i < row.frames_after; ++i) {
            fresh.tick();
        }
        EXPECT_EQ(fresh.apply(row.command), row.answers);
        // Whether a taken answer was right is asked of the view, so the table need not say what
        // Space picks. The taken press(2) and answer(0) are wrong and lead to Walkthrough; the
        // taken press(1) is right and leads to Feedback.
        EXPECT_EQ(fresh.view().state,
                  row.answers ? (fresh.view().last_answer_correct ? PlayState::Feedback
                                                                  : PlayState::Walkthrough)
                              : PlayState::Playing);
        // The first question's answer already counts 1, so a taken second answer makes 2.
        EXPECT_EQ(fresh.view().total_trials, row.answers ? 2 : 1)
            << "a refused press counts nothing";
    }
}

TEST_F(PressGuardTest, TheFirstQuestionOfALevelIsGuardedToo) {
    // The second tap of a double tap on "start" lands on the first question.
    core.apply(Command::start());
    EXPECT_FALSE(core.apply(Command::press(0)));
    // The view must agree with apply about which presses are taken, here before the wait and below
    // after it.
    EXPECT_FALSE(core.view().takes_press_on(0));
    ticks(ANSWER_SETTLE_FRAMES);
    EXPECT_TRUE(core.view().takes_press_on(0)) << "no answer before it: no place to keep clear";
    EXPECT_TRUE(core.apply(Command::press(0)));
    // Exactly two rows: the refused press left none, and the later one is wrong because option 1
    // is the right one.
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "wrong 0"));
}

// Menu is a two-step command: the first opens the quit question, a second while it is open ends
// the level. The loop takes each way back in turn on the same core, so a change left behind by one
// pass would show in the next.
TEST_F(PressGuardTest, TheQuitQuestionKeepsTheQuestionOrLeaves) {
    core.apply(Command::start());
    answer_right();
    // Two steps down put the focus on option 2, away from the first, so that a focus reset by the
    // quit question would show below.
    core.apply(Command::focus(relko::FocusMove::Down));
    core.apply(Command::focus(relko::FocusMove::Down));
    // A copy, not a reference, so it stays as it was while the journal may grow.
    const auto before = journal.calls;
    const std::string question = core.view().trial()->prompt;

    // "그만하기", then "계속하기" (its button, Space or a press anywhere):
    // the same question, focus and session, no row.
    for (const Command keep :
         {Command::keep_playing(), Command::confirm(), Command::press(-1), Command::press(2)}) {
        SCOPED_TRACE(static_cast<int>(keep.kind));
        ASSERT_TRUE(core.apply(Command::menu()));
        EXPECT_EQ(core.view().state, PlayState::QuitQuestion);
        EXPECT_TRUE(core.view().on_board()) << "the board stays under the question";
        EXPECT_FALSE(core.view().answering());
        EXPECT_FALSE(core.apply(Command::answer(1))) << "no answer under the question";
        EXPECT_FALSE(core.apply(Command::focus(relko::FocusMove::Up)));
        // Press(2) lands on an option, yet it must only close the quit question; the unchanged
        // prompt and journal show that it was not taken as an answer.
        ASSERT_TRUE(core.apply(keep));
        EXPECT_EQ(core.view().state, PlayState::Playing);
        EXPECT_EQ(core.view().trial()->prompt, question);
        EXPECT_EQ(core.view().focus, 2);
        EXPECT_TRUE(core.view().session_open);
    }
    EXPECT_EQ(journal.calls, before) << "no row written";
    EXPECT_FALSE(core.apply(Command::keep_playing())) << "nothing to keep on from";

    // "그만하기" twice: the level ends with a stopped row.
    ASSERT_TRUE(core.apply(Command::menu()));
    ASSERT_TRUE(core.apply(Command::menu()));
    EXPECT_EQ(core.view().state, PlayState::Menu);
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "right 1", "finish stopped"));
}

// The quit question can also open while an answer is being shown. The state then reads
// QuitQuestion, while board_state still names what lies underneath and returns when play goes on.
TEST_F(PressGuardTest, TheQuitQuestionHoldsAnAnswersShowing) {
    struct Row {
        const char* what;
        int option;
        PlayState showing;
    };
    for (const Row row : {Row{"a right answer's toast", 1, PlayState::Feedback},
                          Row{"a wrong answer's count", 0, PlayState::Walkthrough}}) {
        SCOPED_TRACE(row.what);
        PlayCore fresh(std::make_unique<ScriptedLevelSource>(three_questions()), journal,
                       layout_for_screen({1440, 900}), 1, kToast, "ko");
        fresh.apply(Command::start());
        let_question_settle(fresh);
        ASSERT_TRUE(fresh.apply(Command::press(row.option)));
        // Taken before the menu opens, to compare with the values after the ticks below.
        const int timer = fresh.view().feedback_timer;
        const CountShown shown = fresh.view().count_shown();
        ASSERT_TRUE(fresh.apply(Command::menu()));
        // Thirty ticks against a toast of three: a timer still running would have ended long
        // before.
        for (int i = 0; i < 10 * kToast; ++i) {
            fresh.tick();
        }
        EXPECT_EQ(fresh.view().state, PlayState::QuitQuestion) << "time stands still under it";
        EXPECT_EQ(fresh.view().board_state(), row.showing);
        EXPECT_EQ(fresh.view().feedback_timer, timer);
        EXPECT_EQ(fresh.view().count_shown(), shown);
        ASSERT_TRUE(fresh.apply(Command::keep_playing()));
        EXPECT_EQ(fresh.view().state, row.showing);
        // The same thirty ticks now outlast the toast, so the right answer moves on to the next
        // question. A wrong answer's walkthrough does not end by ticks alone and must still be
        // there.
        for (int i = 0; i < 10 * kToast; ++i) {
            fresh.tick();
        }
        EXPECT_EQ(fresh.view().state,
                  row.showing == PlayState::Feedback ? PlayState::Playing : PlayState::Walkthrough)
            << "the toast runs on and ends as it would have";
    }
}

// Back needs no confirming, whether a question is on or the quit question is open. The same core
// is started again from the menu, and both runs must leave the same pair of rows.
TEST_F(PressGuardTest, EscapeLeavesAtOnceEvenUnderTheQuestion) {
    core.apply(Command::start());
    EXPECT_TRUE(core.apply(Command::back())) << "Escape keeps its meaning";
    EXPECT_EQ(core.view().state, PlayState::Menu);
    core.apply(Command::start());
    // Opens the quit question, which itself writes no row; the one "finish stopped" of this run
    // comes from the back command.
    core.apply(Command::menu());
    EXPECT_TRUE(core.apply(Command::back()));
    EXPECT_EQ(core.view().state, PlayState::Menu);
    EXPECT_THAT(journal.calls,
                ElementsAre("start ko", "finish stopped", "start ko", "finish stopped"));
}

}  // namespace
}  // namespace boramnip::testing

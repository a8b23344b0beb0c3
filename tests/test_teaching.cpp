// The play core as a teacher, with no media library: the count shown after a
// wrong answer, help in three steps, a missed question asked again, the
// level's end fitting the player, rests, and the day's line on leaving.
#include "content/language.h"
#include "content/levels.h"
#include "content/rng.h"
#include "core/play_core.h"
#include "journal_recorder.h"
#include "scripted_level_source.h"

#include <gmock/gmock.h>

#include <numeric>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using ::testing::ElementsAre;

// The start value is the int 0, so the sum is an int and an empty list gives 0. A board of {10000,
// 1000, 10000} gives 21000.
int sum_of(const std::vector<int>& pieces) {
    return std::accumulate(pieces.begin(), pieces.end(), 0);
}

// A counting question of these pieces; the total is option 1.
Trial counting(const std::vector<int>& pieces, const std::string& prompt = "모두 얼마일까요?") {
    // The total is worked out once and the other options are built from it, so all four differ and
    // the right text stands at index 1. For {1000} the options read 2000, 1000, 3000 and 4000 won.
    const int total = sum_of(pieces);
    Trial trial(
        prompt, won_text(total),
        {won_text(total + 1000), won_text(total), won_text(total + 2000), won_text(total + 3000)});
    // The constructor call carries only texts. The task and the pieces are set afterwards, and
    // without them there would be no money to count on the board.
    trial.task = QuestionTask::CountMoney;
    trial.money = pieces;
    return trial;
}

// A make-amount question: the right pieces are option 1, the others around it.
Trial making(const std::vector<int>& right, const std::vector<std::vector<int>>& others) {
    // Three lists must be given in others, since at() throws on a shorter one. The right pieces go
    // in second, which keeps index 1 right here too, and others.at(2) ends up as option 3.
    std::vector<std::vector<int>> pieces{others.at(0), right, others.at(1), others.at(2)};
    std::vector<std::string> texts;
    for (const auto& option : pieces) {
        texts.push_back(describe_money(option));
    }
    // The prompt asks for the sum of the right pieces, while the answer is their description. That
    // answer comes from the same function as the option texts, so it equals texts[1].
    Trial trial(won_text(sum_of(right)) + "을 만들려면?", describe_money(right), texts);
    trial.task = QuestionTask::MakeAmount;
    trial.money = right;
    // This has the same order as the texts: option_money[i] holds the pieces that option i
    // describes. Reordering one without the other would give a chosen option the wrong total.
    trial.option_money = pieces;
    return trial;
}

// Levels of five counting questions, q1 to q5, the total always option 1.
std::vector<ScriptedLevel> levels_of_five(int levels) {
    std::vector<ScriptedLevel> made;
    for (int level = 0; level < levels; ++level) {
        // No study screens here, so a level opens straight on q1. A list in the second place, as
        // in the study test below, puts screens before the questions.
        ScriptedLevel one{{}, std::nullopt};
        for (int q = 1; q <= 5; ++q) {
            // The board differs with q, so a total also tells which question is shown: q1 comes to
            // 11000 and q5 to 15000.
            one.trials.push_back(counting({10000, 1000 * q}, "q" + std::to_string(q)));
        }
        made.push_back(std::move(one));
    }
    return made;
}

// Option indexes that hold for questions as counting() and making() build them. A practice may
// have its options moved, so answer() reads correct_index instead.
constexpr int RIGHT = 1;
constexpr int WRONG = 0;

// Drives one PlayCore by commands and ticks and reads the outcome from its view and from the
// journal's list of calls. A test calls play() first, since core is null until then, and then
// sends start to leave the menu.
class TeachingTest : public ::testing::Test {
  protected:
    // A fixed seed before each test makes random draws, such as a new option order, come out the
    // same on every run.
    void SetUp() override { seed_random_for_tests(23); }

    // Calling this again within a test replaces the core and starts from a fresh menu. The journal
    // is not cleared, so its calls run on from the earlier core.
    void play(std::vector<ScriptedLevel> levels) {
        core = std::make_unique<PlayCore>(std::make_unique<ScriptedLevelSource>(std::move(levels)),
                                          journal, layout_for_screen({1440, 900}), 1, 3, "ko");
    }
    void play(std::unique_ptr<LevelSource> levels) {
        core = std::make_unique<PlayCore>(std::move(levels), journal,
                                          layout_for_screen({1440, 900}), 1, 3, "ko");
    }

    const PlayView& view() const { return core->view(); }
    // Needs a question on view, because the trial is dereferenced unchecked. The prompt is
    // returned as a copy, so it can be kept after the view has moved on.
    std::string prompt() const { return view().trial()->prompt; }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            core->tick();
        }
    }
    // Lets the count after a wrong answer take presses.
    void settle() { ticks(WALKTHROUGH_SETTLE_FRAMES); }

    // Answers right or wrong (a practice's right option may have moved) and
    // moves on as the player would: the toast runs out, or "다음".
    void answer(bool right) {
        // The option is chosen before the command is sent, as trial refers to what the view shows
        // at that moment. A wrong answer is the option after the right one, wrapping round at
        // four: 1 gives 2, and 3 gives 0.
        const Trial& trial = *view().trial();
        const int option = right ? trial.correct_index : (trial.correct_index + 1) % 4;
        // A failed ASSERT returns from this helper only. The test that called it goes on and meets
        // the failure again in its own checks.
        ASSERT_TRUE(core->apply(Command::answer(option)));
        if (right) {
            ASSERT_EQ(view().state, PlayState::Feedback);
            // Three ticks are the whole toast, matching the feedback timer of 3 checked below.
            // After them the next question, or the level's end, is on view.
            ticks(3);
        } else {
            ASSERT_EQ(view().state, PlayState::Walkthrough);
            // The count refuses commands until it has settled, so next sent without this wait
            // would return false.
            settle();
            ASSERT_TRUE(core->apply(Command::next()));
        }
    }
    // From the menu, a level answered as given, practice included, to its end.
    void play_level(const std::vector<bool>& answers) {
        // One entry for each of the level's own questions; practices take none of them. A list
        // shorter than the level leaves it in play, which the day's line test uses.
        for (const bool right : answers) {
            ASSERT_FALSE(view().practice);
            answer(right);
            // A loop and not a single check, because practices can follow each other at the
            // level's end. With q4 and q5 both missed, q4 and then q5 come back after the last
            // question. Answering them right adds nothing to the score.
            while (view().practice) {
                answer(true);
            }
        }
    }

    // Declared before the core, so it is destroyed after it. The core is given this journal in
    // play().
    Journal journal;
    std::unique_ptr<PlayCore> core;
};

// ---- the count after a wrong answer ---------------------------------------

TEST_F(TeachingTest, AWrongAnswerShowsTheCountAndWaitsForThePlayer) {
    // The pieces of 10000 stand apart on purpose: the board has to gather them into one group. A
    // second question follows, so staying on the count cannot be put down to the level being over.
    play({ScriptedLevel{{counting({10000, 1000, 10000}), counting({5000})}, std::nullopt}});
    core->apply(Command::start());
    ASSERT_TRUE(core->apply(Command::answer(3)));

    EXPECT_EQ(view().state, PlayState::Walkthrough);
    EXPECT_TRUE(view().on_board());
    EXPECT_FALSE(view().answering());
    // The fields are the option chosen, the right option, and what the chosen money comes to. The
    // last is empty for a counting question, whose options are plain amounts without pieces.
    EXPECT_EQ(view().walkthrough, (Walkthrough{3, RIGHT, std::nullopt}));
    EXPECT_EQ(view().count_shown(), COUNT_SHOWN_IN_FULL);
    // A group holds the value, the number of pieces, their subtotal and the running total. Two of
    // 10000 make 20000, and one of 1000 brings the running total to 21000.
    EXPECT_THAT(view().money.board.groups,
                ElementsAre(MoneyGroup{10000, 2, 20000, 20000}, MoneyGroup{1000, 1, 1000, 21000}));
    EXPECT_EQ(view().money.board.total, 21000) << "the running total ends at the answer";
    EXPECT_EQ(view().feedback_timer, 3) << "the answer's toast, as for a right one";

    // That is 36000 ticks, ten minutes at sixty ticks a second.
    ticks(60 * 60 * 10);  // ten minutes
    EXPECT_EQ(view().state, PlayState::Walkthrough) << "no timer moves on";
    EXPECT_EQ(view().feedback_timer, 0) << "the toast went, the count stays";
    // The number after right or wrong is the score so far, still 0 here. The long wait adds no
    // call.
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "wrong 0"));
}

// Each row sends the same command twice, one frame before the count has settled and again once it
// has. The first must be refused whatever it is; the second shows which commands leave the count.
TEST_F(TeachingTest, TheCountIsLeftWithNextSpaceOrAPressButNotByTheSecondOfADoublePress) {
    struct Row {
        Command command;
        bool goes_on;
    };
    // A press leaves the count whether it lands on no option (-1) or on one (2). An answer command
    // does not, as the question already has its answer.
    const std::vector<Row> rows = {
        {Command::next(), true},
        {Command::confirm(), true},
        {Command::press(-1), true},
        {Command::press(2), true},
        {Command::answer(1), false},
        {Command::help(), false},
        {Command::focus(relko::FocusMove::Down), false},
        {Command::start(), false},
        {Command::repeat(), false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        play({ScriptedLevel{{counting({1000}), counting({5000})}, std::nullopt}});
        core->apply(Command::start());
        core->apply(Command::press(WRONG));
        // One frame short of settling, so the single tick below lands exactly on the boundary.
        ticks(WALKTHROUGH_SETTLE_FRAMES - 1);
        EXPECT_FALSE(core->apply(rows[i].command)) << "too soon after the answer";
        ticks(1);
        EXPECT_TRUE(view().walkthrough_waits());
        EXPECT_EQ(core->apply(rows[i].command), rows[i].goes_on);
        EXPECT_EQ(view().state, rows[i].goes_on ? PlayState::Playing : PlayState::Walkthrough);
        if (rows[i].goes_on) {
            EXPECT_EQ(prompt(), "모두 얼마일까요?");
            // Both questions have the same prompt, so the total is what tells them apart: 1000 for
            // the first, 5000 for the second.
            EXPECT_EQ(view().money.board.total, 5000) << "the next question";
            EXPECT_FALSE(view().walkthrough.has_value());
        }
    }
}

TEST_F(TeachingTest, ARightAnswerKeepsItsShortConfirmationAndMovesOnByItself) {
    play({ScriptedLevel{{counting({1000}), counting({5000})}, std::nullopt}});
    core->apply(Command::start());
    // A press on an option while the question is open counts as answering it, just as the answer
    // command does.
    ASSERT_TRUE(core->apply(Command::press(RIGHT)));
    EXPECT_EQ(view().state, PlayState::Feedback);
    EXPECT_EQ(view().answered_option, RIGHT);
    EXPECT_FALSE(view().walkthrough.has_value());
    EXPECT_FALSE(core->apply(Command::next())) << "nothing to leave: it goes by itself";
    ticks(3);
    EXPECT_EQ(view().state, PlayState::Playing);
    EXPECT_EQ(view().money.board.total, 5000);
}

// The wrong options hold 11500, 11000 and 15100 won. Option 2 is {5000, 5000, 1000}, so the count
// reports 11000 for the choice while the board still counts the 15500 asked for.
TEST_F(TeachingTest, AMakeAmountCountShowsWhatTheChosenMoneyComesTo) {
    play({ScriptedLevel{
        {making({10000, 5000, 500}, {{10000, 1000, 500}, {5000, 5000, 1000}, {10000, 5000, 100}})},
        std::nullopt}});
    core->apply(Command::start());
    ASSERT_TRUE(core->apply(Command::press(2)));
    ASSERT_EQ(view().state, PlayState::Walkthrough);
    EXPECT_EQ(view().walkthrough, (Walkthrough{2, RIGHT, 11000}));
    EXPECT_EQ(view().money.board.total, 15500) << "the amount asked";
    EXPECT_THAT(view().money.board.groups,
                ElementsAre(MoneyGroup{10000, 1, 10000, 10000}, MoneyGroup{5000, 1, 5000, 15000},
                            MoneyGroup{500, 1, 500, 15500}));
}

// ---- boards counted --------------------------------------------------------

TEST(QuestionMoney, GroupsEachValueLargestFirstWithSubtotalsAndARunningTotal) {
    // One question with the groups, the total and the option totals expected of it. The option
    // totals are empty for questions whose options carry no pieces.
    struct Case {
        const char* board;
        Trial trial;
        std::vector<MoneyGroup> groups;
        int total;
        std::vector<int> option_totals;
    };
    const std::vector<Case> cases = {
        {"notes and coins mixed, in any order",
         counting({100, 10000, 500, 10000, 50, 1000, 100, 10}),
         {{10000, 2, 20000, 20000},
          {1000, 1, 1000, 21000},
          {500, 1, 500, 21500},
          {100, 2, 200, 21700},
          {50, 1, 50, 21750},
          {10, 1, 10, 21760}},
         21760,
         {}},
        {"one piece", counting({50000}), {{50000, 1, 50000, 50000}}, 50000, {}},
        {"a make-amount question: the right pieces and each option's",
         making({1000, 1000, 500}, {{1000, 500}, {5000}, {1000, 1000, 100}}),
         {{1000, 2, 2000, 2000}, {500, 1, 500, 2500}},
         2500,
         {1500, 2500, 5000, 2100}},
        {"a question of no money", scripted_trial("가"), {}, 0, {}},
    };
    // question_money is called directly, without a core. The board name in the trace tells which
    // case failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        const QuestionMoney money = question_money(c.trial);
        EXPECT_EQ(money.board.groups, c.groups);
        EXPECT_EQ(money.board.total, c.total);
        // Only each option's total is compared, in option order. For the make-amount case the
        // right pieces are second, giving 1500, 2500, 5000, 2100.
        std::vector<int> option_totals;
        for (const MoneyCount& option : money.options) {
            option_totals.push_back(option.total);
        }
        EXPECT_EQ(option_totals, c.option_totals);
    }
}

// A group's text gives its own subtotal and not the running total: three coins of 100 read 300 won
// although the fourth field is 21300. Notes are counted with 장 and coins with 개.
TEST(QuestionMoney, GroupsAndTotalsReadAsTheBoardSaysThem) {
    EXPECT_EQ(group_text({10000, 2, 20000, 20000}), "만원 2장 20,000원");
    EXPECT_EQ(group_text({100, 3, 300, 21300}), "백원 3개 300원");
    EXPECT_EQ(total_text(21000), "모두 21,000원");
}

// ---- help on request -------------------------------------------------------

TEST_F(TeachingTest, HelpComesInThreeStepsAndEachStepIsCounted) {
    play({ScriptedLevel{{counting({10000, 1000}), counting({5000})}, std::nullopt}});
    EXPECT_FALSE(core->apply(Command::help())) << "no help on the menu";
    core->apply(Command::start());

    // Help builds up: each step keeps what the one before it showed and adds one part, first the
    // groups, then the totals, then the right option.
    const std::vector<std::pair<HelpStep, CountShown>> steps = {
        {HelpStep::Groups, {true, false, false}},
        {HelpStep::Totals, {true, true, false}},
        {HelpStep::RightOption, {true, true, true}},
    };
    // Before any help all three parts are hidden.
    EXPECT_EQ(view().count_shown(), CountShown{});
    for (const auto& [step, shown] : steps) {
        ASSERT_TRUE(core->apply(Command::help()));
        EXPECT_EQ(view().help, step);
        EXPECT_EQ(view().count_shown(), shown);
        EXPECT_EQ(view().state, PlayState::Playing) << "the answer is still the player's";
    }
    EXPECT_FALSE(core->apply(Command::help())) << "three steps, no fourth";

    ASSERT_TRUE(core->apply(Command::answer(RIGHT)));
    EXPECT_EQ(view().state, PlayState::Feedback) << "a right answer after help is right";
    EXPECT_FALSE(core->apply(Command::help())) << "no help once answered";
    ticks(3);
    EXPECT_EQ(view().help, HelpStep::None) << "the next question starts without help";
    ASSERT_TRUE(core->apply(Command::help()));
    // The refused requests, on the menu, past the third step and after the answer, leave no call.
    // The last help belongs to the second question, and the right answer still scored 1 after
    // three steps of help.
    EXPECT_THAT(journal.calls, ElementsAre("start ko", "help", "help", "help", "right 1", "help"));
}

// The level has a study screen and its question a study text, so two confirms lead to the
// question. Help is refused at both stops and taken at the third.
TEST_F(TeachingTest, NoHelpDuringAStudyScreenOrPanel) {
    play({ScriptedLevel{{scripted_trial("a", "잘 보세요")},
                        std::vector<StudyScreen>{{"t", "", {}}}}});
    core->apply(Command::start());
    EXPECT_FALSE(core->apply(Command::help())) << "study screen";
    core->apply(Command::confirm());
    EXPECT_FALSE(core->apply(Command::help())) << "study panel";
    core->apply(Command::confirm());
    EXPECT_TRUE(core->apply(Command::help()));
}

// ---- a missed question comes back -----------------------------------------

TEST_F(TeachingTest, AMissedQuestionComesBackOnceAfterAnotherAndChangesNoScore) {
    // Two levels, so the first one ends in LevelComplete and not in the end of the game.
    play(levels_of_five(2));
    core->apply(Command::start());
    answer(false);  // q1
    EXPECT_EQ(prompt(), "q2") << "another question first";
    EXPECT_FALSE(view().practice);
    answer(true);
    EXPECT_EQ(prompt(), "q1") << "then the missed one";
    EXPECT_TRUE(view().practice);
    EXPECT_EQ(view().money.board.total, 11000) << "the same money";
    EXPECT_EQ(view().level_info().question, 2) << "the header's count does not move";
    // A practice missed again goes through the same count, yet the question is not put back in the
    // queue. The next prompt is therefore q3.
    answer(false);  // wrong again: shown, but not asked a third time
    EXPECT_EQ(prompt(), "q3");
    EXPECT_FALSE(view().practice);
    answer(true);   // q3
    answer(true);   // q4
    // With no other question left to put between, q5 comes back directly after itself.
    answer(false);  // q5, the last
    EXPECT_EQ(prompt(), "q5") << "at the level's end";
    EXPECT_TRUE(view().practice);
    EXPECT_EQ(view().level_info().question, 5) << "not 6 / 5";
    EXPECT_EQ(view().level_info().total_questions, 5);
    answer(true);

    EXPECT_EQ(view().state, PlayState::LevelComplete) << "the level ends after its questions";
    // q2, q3 and q4 were right at first asking, which gives 3 of 5. The two practices show up
    // neither here nor in the journal, which holds five answers after its start.
    EXPECT_EQ(view().level_summary, (LevelSummary{3, 5})) << "first answers only";
    EXPECT_EQ(view().total_score, 3);
    EXPECT_EQ(view().total_trials, 5);
    EXPECT_THAT(journal.calls,
                ElementsAre("start ko", "wrong 0", "right 1", "right 2", "right 3", "wrong 3"));
}

// Missed questions wait in the order they were missed, and a practice is followed by a new
// question while the level has any. Missing q1 to q3 gives five questions and three practices,
// eight answers in all.
TEST_F(TeachingTest, MissedQuestionsInARowComeBackOneBetweenEachTwoOthers) {
    play(levels_of_five(1));
    core->apply(Command::start());
    std::vector<std::string> asked;
    const std::vector<bool> answers = {false, false, true, false, true, true, true, true};
    for (const bool right : answers) {
        // A star marks a practice, so one list shows both the order and the kind.
        asked.push_back(prompt() + (view().practice ? "*" : ""));
        answer(right);
        // Past the last question there is no prompt to read, so the loop stops with the game.
        if (view().state != PlayState::Playing) {
            break;
        }
    }
    EXPECT_THAT(asked, ElementsAre("q1", "q2", "q1*", "q3", "q2*", "q4", "q3*", "q5"));
    EXPECT_EQ(view().state, PlayState::GameComplete);
    EXPECT_EQ(view().level_summary, (LevelSummary{2, 5}));
}

TEST_F(TeachingTest, APracticeComesWithItsOptionsInANewOrderFromAGameWithoutItsOwn) {
    play(levels_of_five(1));
    core->apply(Command::start());
    // A copy, since the view will show other questions before the comparison. The practice below
    // can be a reference because nothing is sent after it is taken.
    const Trial missed = *view().trial();
    answer(false);
    answer(true);
    ASSERT_TRUE(view().practice);
    const Trial& practice = *view().trial();
    EXPECT_EQ(practice.prompt, missed.prompt);
    // The right option is compared by its text, as its index may have changed. The options must be
    // the same four texts in whatever order.
    EXPECT_EQ(practice.options[practice.correct_index], missed.answer);
    EXPECT_THAT(practice.options, ::testing::UnorderedElementsAreArray(missed.options));
}

// Leaving comes with q1 on screen as a practice and q2 still waiting. If either outlived the game,
// it would turn up after q1 is answered in the new one, where q2 must follow as an ordinary
// question.
TEST_F(TeachingTest, LeavingDuringAPracticeDropsTheRestOfTheLevelsMissedQuestions) {
    play(levels_of_five(1));
    core->apply(Command::start());
    answer(false);
    answer(false);
    ASSERT_TRUE(view().practice);
    core->apply(Command::back());
    core->apply(Command::start());
    EXPECT_EQ(prompt(), "q1");
    EXPECT_FALSE(view().practice);
    answer(true);
    EXPECT_EQ(prompt(), "q2") << "no practice left over from the last game";
}

// ---- the level's end -------------------------------------------------------

TEST(LevelEnd, TwoOrFewerOfFiveRightOfferTheRepeatFirst) {
    // Every score out of five is tried, so the boundary is pinned: 2 puts the repeat first, 3 the
    // next level. The rest offer does not come from this function.
    for (int score = 0; score <= 5; ++score) {
        SCOPED_TRACE(score);
        const LevelEnd end = level_end_for(score, 5);
        EXPECT_EQ(end.repeat_first, score <= 2);
        EXPECT_EQ(end.choices[0], score <= 2 ? LevelChoice::RepeatLevel : LevelChoice::NextLevel);
        EXPECT_EQ(end.choices[1], score <= 2 ? LevelChoice::NextLevel : LevelChoice::RepeatLevel);
        EXPECT_FALSE(end.rest_offer);
    }
}

TEST_F(TeachingTest, ALevelWithTwoOfFiveRightOffersItsRepeatFirstWithNewQuestions) {
    // Seeds again, before the LevelManager is made, so that its questions are the same on each run
    // and do not depend on the fixture's seed.
    seed_random_for_tests(7);
    auto levels = std::make_unique<LevelManager>();
    // Taken before the pointer is moved into the core. The object stays where it is, so the
    // reference holds until the core is replaced or destroyed.
    LevelManager& manager = *levels;
    play(std::move(levels));
    core->apply(Command::start());
    // A copy is needed, because repeating the level changes manager.trials.
    const std::vector<Trial> first_questions = manager.trials;
    play_level({true, false, true, false, false});
    ASSERT_EQ(view().state, PlayState::LevelComplete);
    EXPECT_TRUE(view().level_end.repeat_first);
    EXPECT_THAT(view().level_end.choices,
                ElementsAre(LevelChoice::RepeatLevel, LevelChoice::NextLevel));
    EXPECT_EQ(view().focus, 0);
    // Kept to show that choosing the repeat writes nothing: no finish and no second start, since
    // the session stays open.
    const auto calls = journal.calls;

    ASSERT_TRUE(core->apply(Command::confirm())) << "the first choice";
    EXPECT_EQ(view().state, PlayState::Playing);
    EXPECT_EQ(view().level_info().level, 1) << "the same level";
    EXPECT_EQ(view().level_info().question, 1);
    EXPECT_EQ(view().level_info().score, 0);
    EXPECT_EQ(view().total_trials, 5) << "the game's answers stay";
    EXPECT_TRUE(view().session_open);
    EXPECT_EQ(journal.calls, calls) << "the row sees only the answers";
    // One question that differs in options or money is enough. Single questions may come out the
    // same by chance.
    bool all_alike = true;
    for (std::size_t i = 0; i < first_questions.size(); ++i) {
        all_alike = all_alike && first_questions[i].options == manager.trials[i].options &&
                    first_questions[i].money == manager.trials[i].money;
    }
    EXPECT_FALSE(all_alike) << "new questions";
}

TEST_F(TeachingTest, ALevelEndTakesEitherChoiceByItsCommandOrByTheKeys) {
    // The commands are sent in order from the level's end, and each must be accepted. The level is
    // the number shown to the player: 2 after going on, 1 after a repeat.
    struct Row {
        const char* how;
        std::vector<Command> commands;
        int level_after;  // shown number
    };
    // Four of five are right in these rows, so the next level is the first choice and has the
    // focus. Down or Right moves to the repeat, and Up moves back.
    const std::vector<Row> rows = {
        {"Space: the first, the next level", {Command::confirm()}, 2},
        {"a press anywhere: the same", {Command::press(3)}, 2},
        {"the page's next", {Command::next()}, 2},
        {"repeat", {Command::repeat()}, 1},
        {"the second by the keys", {Command::focus(relko::FocusMove::Down), Command::confirm()}, 1},
        {"and back to the first",
         {Command::focus(relko::FocusMove::Right), Command::focus(relko::FocusMove::Up),
          Command::confirm()},
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        play(levels_of_five(3));
        core->apply(Command::start());
        play_level({true, true, false, true, true});
        ASSERT_EQ(view().state, PlayState::LevelComplete);
        EXPECT_FALSE(view().level_end.repeat_first);
        EXPECT_THAT(view().level_end.choices,
                    ElementsAre(LevelChoice::NextLevel, LevelChoice::RepeatLevel));
        EXPECT_FALSE(core->apply(Command::rest())) << "no rest offered after level 1";
        for (const Command& command : row.commands) {
            ASSERT_TRUE(core->apply(command));
        }
        EXPECT_EQ(view().state, PlayState::Playing);
        EXPECT_EQ(view().level_info().level, row.level_after);
    }
}

// ---- rests and the day's line ----------------------------------------------

TEST_F(TeachingTest, AfterTheFourthLevelARestIsOfferedAndKeepsThePlace) {
    // Six levels, so that there is a fifth to go on to after the rest offer.
    play(levels_of_five(6));
    core->apply(Command::start());
    for (int level = 1; level <= 3; ++level) {
        play_level({true, true, true, true, true});
        ASSERT_TRUE(core->apply(Command::next()));
        ASSERT_EQ(view().state, PlayState::Playing) << "no rest after level " << level;
    }
    play_level({true, false, true, true, true});
    // The fourth level's next does not start level 5. It swaps the two choices for going on or
    // resting, and the state stays LevelComplete.
    ASSERT_TRUE(core->apply(Command::next()));
    EXPECT_EQ(view().state, PlayState::LevelComplete);
    EXPECT_TRUE(view().level_end.rest_offer);
    EXPECT_THAT(view().level_end.choices, ElementsAre(LevelChoice::GoOn, LevelChoice::Rest));
    EXPECT_FALSE(core->apply(Command::repeat())) << "the level's choice is made";
    // Cleared so that the checks below see only what resting and resuming write.
    journal.calls.clear();

    ASSERT_TRUE(core->apply(Command::rest()));
    EXPECT_EQ(view().state, PlayState::Menu);
    EXPECT_EQ(view().kept_level, 4) << "level 5, by its index";
    EXPECT_THAT(journal.calls, ElementsAre("finish stopped")) << "nothing lost";
    EXPECT_TRUE(view().farewell);
    // Four levels of five make 20 questions, and the one miss leaves 19. The practice it caused is
    // not counted.
    EXPECT_EQ(view().today, (DaySummary{20, 19}));

    ASSERT_TRUE(core->apply(Command::resume()));
    EXPECT_EQ(view().state, PlayState::Playing);
    EXPECT_EQ(view().level_info().level, 5);
    EXPECT_FALSE(view().kept_level.has_value());
    EXPECT_THAT(journal.calls, ElementsAre("finish stopped", "start ko")) << "a session of its own";
    EXPECT_FALSE(core->apply(Command::resume())) << "only from the menu";
}

// Two games in turn: one goes on from the offer straight to level 5, the other rests and then
// starts anew. The new game begins at level 1 and gives up the kept level, so resume is refused
// even back on the menu.
TEST_F(TeachingTest, GoingOnFromTheRestOfferAndANewGameDropThePlace) {
    play(levels_of_five(6));
    core->apply(Command::start());
    for (int level = 1; level <= 4; ++level) {
        play_level({true, true, true, true, true});
        ASSERT_TRUE(core->apply(Command::next()));
    }
    ASSERT_TRUE(view().level_end.rest_offer);
    ASSERT_TRUE(core->apply(Command::confirm())) << "the first choice: going on";
    EXPECT_EQ(view().level_info().level, 5);

    play(levels_of_five(6));
    core->apply(Command::start());
    for (int level = 1; level <= 4; ++level) {
        play_level({true, true, true, true, true});
        core->apply(Command::next());
    }
    core->apply(Command::rest());
    ASSERT_TRUE(core->apply(Command::start())) << "a new game instead";
    EXPECT_EQ(view().level_info().level, 1);
    core->apply(Command::back());
    EXPECT_FALSE(core->apply(Command::resume())) << "the place went with the new game";
}

// The line takes the questions answered and then those right. With none right it speaks of working
// through them together and names no score.
TEST_F(TeachingTest, LeavingALevelLeavesOneKindLineOnWhatWasDoneToday) {
    EXPECT_EQ(day_summary_text(12, 10), "오늘 12문항 가운데 10문항을 맞히셨습니다.");
    EXPECT_EQ(day_summary_text(3, 0), "오늘 3문항을 함께 풀어 보셨습니다.");

    play(levels_of_five(2));
    core->apply(Command::start());
    // A game left before any answer shows no line, as there is nothing to sum up.
    core->apply(Command::back());
    EXPECT_FALSE(view().farewell) << "nothing done yet";

    core->apply(Command::start());
    answer(false);
    answer(true);
    ASSERT_TRUE(view().practice);
    answer(false);  // a practice: not among today's questions
    ASSERT_TRUE(core->apply(Command::back()));
    EXPECT_TRUE(view().farewell);
    // Two questions were answered and one was right. The practice missed just before leaving
    // changes neither number.
    EXPECT_EQ(view().today, (DaySummary{2, 1}));

    core->apply(Command::start());
    EXPECT_FALSE(view().farewell) << "said once";
    play_level({true, true, true});
    ASSERT_TRUE(core->apply(Command::menu())) << "the page's 그만하기";
    EXPECT_TRUE(view().farewell);
    // Three more right answers in the second game are added to the first: 2 and 1 become 5 and 4.
    // Starting a game hides the line but keeps the day's counts.
    EXPECT_EQ(view().today, (DaySummary{5, 4})) << "the day goes on over games";
    // Coming back from the guide also ends on the menu, but it is not leaving a level, so the line
    // does not return.
    core->apply(Command::open_guide());
    core->apply(Command::back());
    EXPECT_FALSE(view().farewell);
}

TEST(TeachingTexts, EveryKeyTheScreensAskForIsInTheCatalogue) {
    const LanguageManager lang;
    // Scores of 1 and 4 out of five cover both kinds of level end, the repeat first and the next
    // level first. A new enum value has to be added to the lists below by hand to be checked.
    std::vector<std::string_view> keys = {sentence_key(level_end_for(1, 5)),
                                          sentence_key(level_end_for(4, 5)),
                                          sentence_key(rest_offer_after_level())};
    for (const LevelChoice choice :
         {LevelChoice::NextLevel, LevelChoice::RepeatLevel, LevelChoice::GoOn, LevelChoice::Rest}) {
        keys.push_back(text_key(choice));
    }
    for (const HelpStep step : {HelpStep::Groups, HelpStep::Totals, HelpStep::RightOption}) {
        keys.push_back(text_key(step));
    }
    for (const QuestionTask task :
         {QuestionTask::PickAnswer, QuestionTask::CountMoney, QuestionTask::MakeAmount}) {
        keys.push_back(instruction_key(task));
        keys.push_back(walkthrough_key(task));
    }
    for (const std::string_view key : keys) {
        // A text equal to its key counts as missing. The few exact texts after the loop check the
        // wording as well.
        EXPECT_NE(lang.text(key), key) << "no text for " << key;
    }
    EXPECT_EQ(lang.text(text_key(LevelChoice::NextLevel)), "다음 단계");
    EXPECT_EQ(lang.text(text_key(LevelChoice::RepeatLevel)), "이 단계 다시 하기");
    EXPECT_EQ(lang.text(sentence_key(rest_offer_after_level())), "잠시 쉬어 갈까요?");
}

// ---- make-amount questions -------------------------------------------------

TEST_F(TeachingTest, TheFirstMakeAmountQuestionOfAGameIsIntroducedOnce) {
    // The same question is used twice in a row, so the second differs from the first only in
    // coming later.
    const Trial make = making({1000, 500}, {{1000}, {500}, {1000, 1000}});
    play({ScriptedLevel{{counting({1000}), make, make, counting({500})}, std::nullopt}});
    core->apply(Command::start());
    EXPECT_FALSE(view().introducing_make_amount);
    answer(true);
    EXPECT_TRUE(view().introducing_make_amount);
    EXPECT_EQ(view().trial()->task, QuestionTask::MakeAmount);
    answer(false);
    EXPECT_FALSE(view().introducing_make_amount) << "once";
    // This right answer to the second one brings back the missed first one as a practice, and even
    // that is not introduced again.
    answer(true);
    ASSERT_TRUE(view().practice);
    EXPECT_FALSE(view().introducing_make_amount);
    core->apply(Command::back());
    core->apply(Command::start());
    // The first make-amount question is second in the level, so the counting question has to be
    // answered before the introduction can show again.
    answer(true);
    EXPECT_TRUE(view().introducing_make_amount) << "once in each game";
}

}  // namespace
}  // namespace boramnip::testing

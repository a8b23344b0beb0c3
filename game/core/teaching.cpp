/*
 * Turns a question or a level's result into plain values for the screens, keeping no state between
 * calls. question_money counts a trial's money first, and walkthrough_for then reads the chosen
 * option's total from that count. A LevelEnd comes from level_end_for or rest_offer_after_level,
 * and sentence_key and text_key give the catalogue keys for its sentence and buttons.
 */
#include "core/teaching.h"

#include "content/constants.h"

namespace boramnip {

CountShown count_shown_by(HelpStep step) {
    switch (step) {
        case HelpStep::None:
            return {};
        case HelpStep::Groups:
            return {true, false, false};
        case HelpStep::Totals:
            return {true, true, false};
        case HelpStep::RightOption:
            return COUNT_SHOWN_IN_FULL;
    }
    return {};
}

QuestionMoney question_money(const Trial& trial) {
    QuestionMoney money{count_money(trial.money), {}};
    for (const std::vector<int>& pieces : trial.option_money) {
        money.options.push_back(count_money(pieces));
    }
    return money;
}

// The money must be counted from the same trial, since chosen indexes its options. A chosen
// outside them, such as -1, leaves chosen_amount empty instead of reading past the vector.
Walkthrough walkthrough_for(const Trial& trial, const QuestionMoney& money, int chosen) {
    Walkthrough walkthrough{chosen, trial.correct_index, std::nullopt};
    if (trial.task == QuestionTask::MakeAmount && chosen >= 0 &&
        chosen < static_cast<int>(money.options.size())) {
        walkthrough.chosen_amount = money.options[static_cast<std::size_t>(chosen)].total;
    }
    return walkthrough;
}

// Cross-multiplied to stay in whole numbers: at two of five, 4 of 10 gives 20 <= 20 and is poor,
// while 5 of 10 gives 25 and is not.
LevelEnd level_end_for(int score, int total_questions) {
    // At most two of five right, or as many in proportion.
    const bool poor = score * TRIALS_PER_LEVEL <= REPEAT_FIRST_AT_MOST_RIGHT * total_questions;
    if (poor) {
        return {true, false, {LevelChoice::RepeatLevel, LevelChoice::NextLevel}, true};
    }
    return {false, false, {LevelChoice::NextLevel, LevelChoice::RepeatLevel}, true};
}

LevelEnd rest_offer_after_level() {
    return {false, true, {LevelChoice::GoOn, LevelChoice::Rest}, false};
}

// Indexes count from zero, hence the + 1: were LEVELS_BETWEEN_RESTS 3, a rest would be due after
// indexes 2 and 5.
bool rest_due_after(int level_index) {
    return (level_index + 1) % LEVELS_BETWEEN_RESTS == 0;
}

std::string_view text_key(LevelChoice choice) {
    switch (choice) {
        case LevelChoice::NextLevel:
            return "choice_next_level";
        case LevelChoice::RepeatLevel:
            return "choice_repeat_level";
        case LevelChoice::GoOn:
            return "choice_go_on";
        case LevelChoice::Rest:
            return "choice_rest";
    }
    return "";
}

std::string_view text_key(HelpStep step) {
    switch (step) {
        case HelpStep::None:
            return "";
        case HelpStep::Groups:
            return "help_groups";
        case HelpStep::Totals:
            return "help_totals";
        case HelpStep::RightOption:
            return "help_right";
    }
    return "";
}

std::string_view sentence_key(const LevelEnd& end) {
    if (end.rest_offer) {
        return "rest_question";
    }
    return end.repeat_first ? "level_end_low" : "level_end_good";
}

}  // namespace boramnip

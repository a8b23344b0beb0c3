// What the play core teaches with: a question's money counted, the steps of
// help, the count shown after a wrong answer, the choices at a level's end
// and the day's tally. Plain values; the play core decides when each holds.
#pragma once

#include "content/money_count.h"
#include "content/trial.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace boramnip {

// Help asked for during a question, one step at a time.
enum class HelpStep { None, Groups, Totals, RightOption };

// How much of the count the board shows now.
struct CountShown {
    bool groups = false;        // the pieces gathered by value, each with its count
    bool subtotals = false;     // each group's subtotal and the running total
    bool right_option = false;  // the right option marked as right
    friend constexpr bool operator==(CountShown, CountShown) = default;
};

// What a help step shows: each step adds to the one before.
CountShown count_shown_by(HelpStep step);
// After a wrong answer everything shows.
inline constexpr CountShown COUNT_SHOWN_IN_FULL{true, true, true};

// A question's money counted. For a counting question `board` is the money
// on the board; for a make-amount question it is the right option's pieces
// (its total is the amount asked) and `options` counts each option. Help on
// a make-amount question counts the options (its first two steps), since the
// right option's pieces would give the answer away before its third.
struct QuestionMoney {
    MoneyCount board;
    std::vector<MoneyCount> options;
    friend bool operator==(const QuestionMoney&, const QuestionMoney&) = default;
};

QuestionMoney question_money(const Trial& trial);

// After a wrong answer, until the player goes on.
struct Walkthrough {
    int chosen = -1;  // the option the player chose, marked calmly
    int right = 0;    // the right option, marked as right
    // A make-amount question: what the chosen combination comes to, shown
    // beside the amount asked.
    std::optional<int> chosen_amount;
    friend bool operator==(const Walkthrough&, const Walkthrough&) = default;
};

Walkthrough walkthrough_for(const Trial& trial, const QuestionMoney& money, int chosen);

// What a level's end offers, in the order shown; the first is what Space,
// Return or a press on the screen takes.
enum class LevelChoice {
    NextLevel,    // "다음 단계"
    RepeatLevel,  // "이 단계 다시 하기": the level again, with new questions
    GoOn,         // the rest offer's "계속하기"
    Rest,         // the rest offer's "쉬어 가기": stop, the place kept
};

struct LevelEnd {
    // The level went poorly: its repeat comes first, with a kind sentence.
    bool repeat_first = false;
    // The rest offer ("잠시 쉬어 갈까요?") is up instead of the level's result.
    bool rest_offer = false;
    std::array<LevelChoice, 2> choices{LevelChoice::NextLevel, LevelChoice::RepeatLevel};
    // "메인으로" is offered beside the two choices, by a press (the core
    // takes Command::menu at any level's end); not on the rest offer, whose
    // "쉬어 가기" is the way out.
    bool menu_offered = true;
    friend bool operator==(const LevelEnd&, const LevelEnd&) = default;
};

// The end of a level with `score` of `total_questions` right.
LevelEnd level_end_for(int score, int total_questions);
// The rest offer after a level.
LevelEnd rest_offer_after_level();
// A rest is offered on going on from the level of this index.
bool rest_due_after(int level_index);

// The catalogue's key for a choice's button.
std::string_view text_key(LevelChoice choice);
// The catalogue's key for the line over a help step ("" before any).
std::string_view text_key(HelpStep step);
// The catalogue's key for the sentence of a level's end.
std::string_view sentence_key(const LevelEnd& end);

// First answers since the program started, for the line on leaving a level.
struct DaySummary {
    int questions = 0;
    int right = 0;
    friend constexpr bool operator==(DaySummary, DaySummary) = default;
};

}  // namespace boramnip

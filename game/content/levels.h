// The money questions and the level manager that serves them to the game.
#pragma once

#include "content/constants.h"
#include "content/level_source.h"
#include "content/trial.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

struct Money {
    int value;  // won
    std::string_view picture;
};

// Largest first: the order in which candidates are drawn and descriptions list their parts.
inline constexpr std::array<Money, 8> MONEY{{
    {50000, "bill_50000.png"},
    {10000, "bill_10000.png"},
    {5000, "bill_5000.png"},
    {1000, "bill_1000.png"},
    {500, "coin_500.png"},
    {100, "coin_100.png"},
    {50, "coin_50.png"},
    {10, "coin_10.png"},
}};

extern const std::map<int, std::string_view> NAMES;

// Notes (1,000 won and more) are counted in sheets, "장"; coins in pieces, "개".
bool is_banknote(int value);
std::string_view unit_of(int value);
// The picture of a note or coin of that value, and the value of a money
// picture file ("bill_1000.png" gives 1000; nothing for any other file).
std::string_view money_picture(int value);
std::optional<int> money_value_of_picture(std::string_view picture);

// "20,600원".
std::string won_text(int amount);
// pieces values drawn from the config's kinds, largest first.
std::vector<int> pick_money(const LevelConfig& config);
// The total and three near-miss amounts, shuffled.
std::vector<std::string> amount_options(int total, const LevelConfig& config);
Trial count_trial(const LevelConfig& config);
// "만원 2장, 오백원 1개, 백원 1개".
std::string describe_money(const std::vector<int>& picked);
// The same for a board's pictures by file name: the pieces laid out, never
// their total; names of no money are left out.
std::string describe_pictures(const std::vector<std::string>& pictures);
Trial make_trial(const LevelConfig& config);

class LevelManager : public LevelSource {
  public:
    int current_level = 0;
    int current_trial_index = 0;
    int score = 0;  // right answers in the current level
    std::vector<Trial> trials;
    std::optional<Trial> current_trial;

    void start_level(int level_index) override;
    const Trial* get_current_trial() const override;
    bool check_answer(int option_index) override;
    bool next_trial() override;
    LevelInfo get_level_info() const override;
    bool is_last_level() const override;
    // The same money with options drawn anew for the current level.
    Trial practice_trial(const Trial& missed) override;
    void next_level() override;
    int get_current_level() const override { return current_level; }
    int get_total_levels() const override { return TOTAL_LEVELS; }
};

}  // namespace boramnip

// This game's questions, with a way to put a chosen question (or level) up
// next: the tests and measures set up a screen by scripting what the next
// level start brings, then start it through the game's commands.
#pragma once

#include "content/level_source.h"
#include "content/levels.h"

#include <optional>
#include <utility>

namespace boramnip::testing {

class SceneLevels : public LevelSource {
  public:
    LevelManager real;
    std::optional<int> start_at;          // the next start goes to this level instead
    std::optional<Trial> first_question;  // and shows this question first

    void start_level(int level_index) override {
        real.start_level(start_at.value_or(level_index));
        start_at.reset();
        if (first_question) {
            real.trials.front() = *first_question;
            real.current_trial = std::move(*first_question);
            first_question.reset();
        }
    }
    const Trial* get_current_trial() const override { return real.get_current_trial(); }
    bool check_answer(int option_index) override { return real.check_answer(option_index); }
    bool next_trial() override { return real.next_trial(); }
    Trial practice_trial(const Trial& missed) override { return real.practice_trial(missed); }
    LevelInfo get_level_info() const override { return real.get_level_info(); }
    bool is_last_level() const override { return real.is_last_level(); }
    void next_level() override { real.next_level(); }
    int get_current_level() const override { return real.get_current_level(); }
    int get_total_levels() const override { return real.get_total_levels(); }
};

}  // namespace boramnip::testing

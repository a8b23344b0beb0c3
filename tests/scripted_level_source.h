// A level manager of another family game, as far as the game can tell:
// scripted questions per level and, when given, study screens before each
// level's first question. It implements only the abstract interface.
#pragma once

#include "content/level_source.h"
#include "content/trial.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace boramnip::testing {

struct ScriptedLevel {
    std::vector<Trial> trials;
    // std::nullopt: this level manager has no study list at all.
    std::optional<std::vector<StudyScreen>> study;
};

// Every scripted question has the same four choices and the answer "나", so only the prompt and the
// study text tell two of them apart.
inline Trial scripted_trial(const std::string& prompt, const std::string& study_text = {}) {
    Trial trial(prompt, "나", {"가", "나", "다", "라"});
    trial.study_text = study_text;
    return trial;
}

class ScriptedLevelSource : public LevelSource {
  public:
    explicit ScriptedLevelSource(std::vector<ScriptedLevel> levels) : levels_(std::move(levels)) {}

    // The index is stored unchecked; one out of range shows up as an exception from level() at the
    // next look at the questions. answers_checked is not reset, so it runs on across levels.
    void start_level(int level_index) override {
        level_ = level_index;
        trial_ = 0;
        score_ = 0;
        started_ = true;
    }

    // Null before the first start_level and for a level with no questions. Otherwise the pointer
    // goes into levels_, which is not changed after construction, so it holds as long as this
    // object does.
    const Trial* get_current_trial() const override {
        if (!started_ || trial_ >= static_cast<int>(level().trials.size())) {
            return nullptr;
        }
        return &level().trials[trial_];
    }

    // Counts every call, even with no question up, and does not move on: a second right answer to
    // the same question scores again.
    bool check_answer(int option_index) override {
        ++answers_checked;
        const Trial* trial = get_current_trial();
        const bool right = trial != nullptr && option_index == trial->correct_index;
        if (right) {
            ++score_;
        }
        return right;
    }

    // At the last question the index stays where it is, so that question remains the current one:
    // with three questions trial_ goes 0, 1, 2 and then stays 2.
    bool next_trial() override {
        if (trial_ + 1 < static_cast<int>(level().trials.size())) {
            ++trial_;
            return true;
        }
        return false;
    }

    LevelInfo get_level_info() const override {
        return LevelInfo{level_ + 1, trial_ + 1, static_cast<int>(level().trials.size()), score_};
    }

    bool is_last_level() const override { return level_ + 1 >= get_total_levels(); }

    // Moves the level index alone; the question index and the score stay as they were until
    // start_level resets them.
    void next_level() override {
        if (!is_last_level()) {
            ++level_;
        }
    }

    int get_current_level() const override { return level_; }
    int get_total_levels() const override { return static_cast<int>(levels_.size()); }

    std::vector<StudyScreen> study_screens() const override {
        // An empty list is returned as it is; only a missing one falls back to the interface's own
        // answer.
        if (!level().study) {
            return LevelSource::study_screens();
        }
        return *level().study;
    }

    int answers_checked = 0;

  private:
    const ScriptedLevel& level() const { return levels_.at(static_cast<std::size_t>(level_)); }

    std::vector<ScriptedLevel> levels_;
    int level_ = 0;
    int trial_ = 0;
    int score_ = 0;
    bool started_ = false;
};

}  // namespace boramnip::testing

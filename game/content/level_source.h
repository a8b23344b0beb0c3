// What the four-choice game needs from a game's question generator. It
// reaches the game's particulars only through this, its settings and
// its texts, so any game of the family (or a test) can plug in its own.
#pragma once

#include "content/trial.h"

#include <string>
#include <vector>

namespace boramnip {

struct LevelInfo {
    int level = 1;  // shown numbers count from 1
    int question = 1;
    int total_questions = 0;
    int score = 0;
};

struct StudyScreen {
    std::string title;
    std::string image;
    std::vector<std::string> lines;
};

class LevelSource {
  public:
    virtual ~LevelSource() = default;

    virtual void start_level(int level_index) = 0;
    // The question on screen; nullptr before the first level starts.
    virtual const Trial* get_current_trial() const = 0;
    virtual bool check_answer(int option_index) = 0;
    virtual bool next_trial() = 0;
    virtual LevelInfo get_level_info() const = 0;
    virtual bool is_last_level() const = 0;
    virtual void next_level() = 0;
    virtual int get_current_level() const = 0;
    virtual int get_total_levels() const = 0;
    // Screens shown before a level's first question; most games have none.
    virtual std::vector<StudyScreen> study_screens() const { return {}; }
    // A question answered wrongly, asked again as practice: the same
    // question with new options. Without a generator of its own a game's
    // options come back in a new order.
    virtual Trial practice_trial(const Trial& missed) { return with_options_reshuffled(missed); }
};

}  // namespace boramnip

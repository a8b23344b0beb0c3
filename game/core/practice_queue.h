// The questions of a level answered wrongly, waiting to come back once as
// practice: each after at least one other question, or at the level's end
// when it was the last.
#pragma once

#include "content/trial.h"

#include <deque>

namespace boramnip {

class PracticeQueue {
  public:
    // The question with this index in its level was answered wrongly.
    void missed(const Trial& trial, int question_index);
    // After the level's question `question_index` (not a practice): the
    // oldest missed question came before it and is due now.
    bool due_after(int question_index) const;
    bool empty() const { return missed_.empty(); }
    // The oldest missed question, taken out: it comes back only once.
    Trial take();
    void clear() { missed_.clear(); }

  private:
    struct Missed {
        Trial trial;
        int question_index;
    };
    std::deque<Missed> missed_;
};

}  // namespace boramnip

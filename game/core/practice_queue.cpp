/*
 * A first-in, first-out queue of missed questions: missed appends, due_after looks at the front
 * without removing it, and take needs a non-empty queue.
 */
#include "core/practice_queue.h"

#include <utility>

namespace boramnip {

void PracticeQueue::missed(const Trial& trial, int question_index) {
    missed_.push_back({trial, question_index});
}

bool PracticeQueue::due_after(int question_index) const {
    return !missed_.empty() && missed_.front().question_index < question_index;
}

Trial PracticeQueue::take() {
    Trial trial = std::move(missed_.front().trial);
    missed_.pop_front();
    return trial;
}

}  // namespace boramnip

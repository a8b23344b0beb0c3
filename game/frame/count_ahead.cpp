// The count a wrong answer shows, laid out while the question waits: the
// answer's frame then reads it back instead of trying type sizes with fresh
// glyphs and pictures on a slow phone. What is laid out depends only on the
// question, the layouts and the measures, so a count read back is the one
// the answer's frame would lay out; a turn or a resize lays it out anew.
#include "core/teaching.h"
#include "frame/scene.h"

#include <algorithm>

namespace boramnip {

namespace {

// A count on help, one after a wrong answer for each option it names, and
// a few left from a turn of the screen.
constexpr std::size_t kCountsKept = 8;
// The question shows first; its counts are laid out in the frames after.
constexpr int kFramesBeforeAhead = 2;

}  // namespace

void SceneBuilder::remember_count(const std::vector<std::string>& lines, const MoneyCount& count,
                                  const relko::Rect& area, const Layout& layout,
                                  const PlayLayout& play_layout, std::size_t first_item) {
    if (laid_counts_.size() >= kCountsKept) {
        laid_counts_.erase(laid_counts_.begin());
    }
    LaidCount& laid = laid_counts_.emplace_back();
    laid.lines = lines;
    for (const MoneyGroup& group : count.groups) {
        laid.values.push_back(group.value);
    }
    laid.area = area;
    laid.layout = layout;
    laid.play_layout = play_layout;
    const auto& items = scene_.board->items;
    laid.items.assign(items.begin() + static_cast<std::ptrdiff_t>(first_item),
                      items.begin() + static_cast<std::ptrdiff_t>(items_));
}

void SceneBuilder::prepare_counts(const PlayView& view, const Trial& trial, const Layout& layout,
                                  const LanguageManager& lang, SceneMeasures& measures) {
    // Compared in place: a waiting frame allocates nothing.
    if (!view.answering() || waiting_.trial != &trial || waiting_.layout != layout ||
        waiting_.play_layout != view.layout) {
        waiting_ = view.answering() ? Waiting{&trial, layout, view.layout} : Waiting{};
        waiting_frames_ = 0;
        return;
    }
    if (++waiting_frames_ != kFramesBeforeAhead) {
        return;
    }
    // Laid out past the frame's own items, which are then kept as they were.
    const std::size_t kept = items_;
    PlayView answered = view;
    answered.state = PlayState::Walkthrough;
    const bool names_choice = trial.task == QuestionTask::MakeAmount;
    const int options = static_cast<int>(view.layout.options.size());
    for (int chosen = 0; chosen < options; ++chosen) {
        if (chosen == trial.correct_index) {
            continue;
        }
        answered.walkthrough = walkthrough_for(trial, view.money, chosen);
        add_count(answered, trial, layout, lang, measures);
        items_ = kept;
        if (!names_choice) {
            break;  // every wrong option shows the same count
        }
    }
    scene_.board->items.resize(kept);
}

}  // namespace boramnip

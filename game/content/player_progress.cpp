/*
 * Works out which level a new game can resume at, and words that offer.
 */
#include "content/player_progress.h"

#include "content/language.h"

namespace boramnip {

std::optional<int> resume_level_index(const std::optional<LevelReached>& reached,
                                      int total_levels) {
    if (!reached || reached->level_index < 0 || reached->level_index >= total_levels) {
        return std::nullopt;
    }
    // With five levels, index 2 finished gives 3 and unfinished gives 2; index 4 finished gives 5,
    // past the end, so nothing.
    const int next = reached->finished ? reached->level_index + 1 : reached->level_index;
    if (next == 0 || next >= total_levels) {
        return std::nullopt;
    }
    return next;
}

std::string resume_text(int level_index) {
    return with_number(PLAYER_TEXTS.resume, level_index + 1);
}

}  // namespace boramnip

// How far a player's last game got, and where the next one may go on from.
// The level is noted as each level starts and as it is finished, so that a
// game ended in any way (Escape, a closed window, a kill, a power cut)
// leaves the level it was on.
#pragma once

#include "content/constants.h"

#include <optional>
#include <string>

namespace boramnip {

struct LevelReached {
    int level_index = 0;  // from 0, as the program counts levels
    bool finished = false;
    friend bool operator==(const LevelReached&, const LevelReached&) = default;
};

// The level a new game may go on from ("이어 하기"), or nothing when it
// starts at the first anyway: no game yet, the last one stopped on the
// first level, or it reached the end, after which a game starts over.
std::optional<int> resume_level_index(const std::optional<LevelReached>& reached,
                                      int total_levels = TOTAL_LEVELS);

// "이어 하기: 3단계부터" for the level index 2.
std::string resume_text(int level_index);

}  // namespace boramnip

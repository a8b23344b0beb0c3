// Why a change of the players was not made, for the screen to turn into a
// kind message (roster_problem_text).
#pragma once

#include <string_view>

namespace boramnip {

enum class RosterProblem {
    empty_name,
    name_too_long,
    unusable_character,
    name_taken,
    no_such_player,  // removed meanwhile, by another copy of the game
    last_player,     // one player always stays
    playing_now,     // another copy of the game plays as this player now
    cannot_save,     // the roster could not be written
};

// The catalogue's message for `problem` (PLAYER_TEXTS).
std::string_view roster_problem_text(RosterProblem problem);

}  // namespace boramnip

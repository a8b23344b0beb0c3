/*
 * Turns each reason for refusing a change of the players into its message from PLAYER_TEXTS, as a
 * view that copies no text.
 */
#include "content/roster_problem.h"

#include "content/language.h"

namespace boramnip {

std::string_view roster_problem_text(RosterProblem problem) {
    const PlayerTexts& t = PLAYER_TEXTS;
    switch (problem) {
        case RosterProblem::empty_name:
            return t.empty_name;
        case RosterProblem::name_too_long:
            return t.name_too_long;
        case RosterProblem::unusable_character:
            return t.unusable_character;
        case RosterProblem::name_taken:
            return t.name_taken;
        case RosterProblem::no_such_player:
            return t.no_such_player;
        case RosterProblem::last_player:
            return t.last_player;
        case RosterProblem::playing_now:
            return t.playing_now;
        case RosterProblem::cannot_save:
            return t.cannot_save;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new enumerator lacks its case.
    return t.cannot_save;
}

}  // namespace boramnip

// A player's name: what a person typed made into the name the game keeps,
// or why it cannot be one. Names are counted in characters as a person
// sees them: a Hangul syllable is one, whether it came precomposed or as
// the conjoining letters some input methods and systems send (those are
// put together into the syllable first), and so is a letter with its
// accents or an emoji sequence.
#pragma once

#include "content/roster_problem.h"

#include <optional>
#include <string>
#include <string_view>

namespace boramnip {

inline constexpr int kShortestName = 1;
inline constexpr int kLongestName = 12;

struct TidiedName {
    // The name as kept: spaces at its ends gone, runs of spaces inside one
    // space, conjoining Hangul letters put together. Empty with a problem.
    std::string name;
    std::optional<RosterProblem> problem;
};

// Refuses a name that is empty, longer than kLongestName characters, or
// holds a character no name shows: a control or formatting character, an
// invisible filler, a private or unassigned code, a line break, text that
// is not UTF-8.
TidiedName tidy_player_name(std::string_view typed);

// Characters of valid UTF-8 text as a person sees them (grapheme clusters
// of the scripts names are written in: Hangul, Latin and others with
// combining marks, emoji sequences and flags).
int visible_length(std::string_view text);

// Two tidied names a person would read as one give the same key (Latin
// letters compared without case).
std::string name_key(std::string_view name);

}  // namespace boramnip

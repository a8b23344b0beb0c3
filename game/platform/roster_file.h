// The roster's file beside the logs: a CSV file that the family's reader
// and any spreadsheet open, one row a player under a header, CR LF line
// ends, UTF-8 like the logs. CSV rather than JSON: the family reads CSV
// already (one damaged line costs one row, not the file) and has no JSON
// reader. The note left in a removed player's folder has the same form.
#pragma once

#include "content/roster.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// The columns, in order: the header line names them.
inline constexpr std::array<std::string_view, 4> ROSTER_COLUMNS{"id", "name", "added_at", "color"};

std::string roster_file_text(const std::vector<Player>& players);

struct RosterFileRows {
    // The rows that read as players, as written (the roster's rules are
    // applied by Roster::from_kept).
    std::vector<Player> players;
    // False when the header or a row could not be read.
    bool whole = true;
    // The largest number in a row's first field, even of a row that could
    // not be read otherwise: never given again.
    PlayerId largest_id = 0;
};

RosterFileRows read_roster_file(std::string_view text);

}  // namespace boramnip

// Sessions that another run of the game left open (killed, crashed, its
// power or its tab gone) turned into their rows at the next start: each
// journal held by no running program is appended to the log beside it (or,
// when that log cannot be written, moved to the other folder and appended
// there), exactly once even when this run dies while doing it.
#pragma once

#include "shared/session_log_folders.h"

#include <cstddef>
#include <string>
#include <vector>

namespace relko {

struct Recovered {
    // Rows added to a log.
    std::size_t rows = 0;
    // Files made, changed or removed.
    std::size_t changes = 0;
};

// `own_journal` (this run's, if it has one) is left alone; `own_replaced`
// are the journals this run's journal replaces. Never raises.
Recovered recover_left_sessions(const SessionLogFolders& folders, const std::string& own_journal,
                                const std::vector<std::string>& own_replaced);

}  // namespace relko

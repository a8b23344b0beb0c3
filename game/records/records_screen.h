// What the desktop's records screen shows, read from the log when the
// screen opens: the records' sentence, a bar for each of the last sessions'
// share of right answers, the latest session, and where the report went.
#pragma once

#include "records/records_report.h"
#include "records/records_view.h"
#include "shared/session_log_reader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

struct RecordsShown {
    std::string sentence;
    std::vector<SessionBar> bars;
    std::string latest;  // "" without sessions
    std::string report_line;
    // Whose records: set once the device has more than one player.
    std::string player;
    // "모두 보기": every player's row, once the device has more than one.
    std::vector<EveryoneRow> everyone;
    friend bool operator==(const RecordsShown&, const RecordsShown&) = default;
};

// Reads the log (only reads it) and writes the records report beside it;
// `player`, when given, is named on the screen and the report; `everyone`,
// when given, is every player's log for the report's "모두 보기".
RecordsShown read_records_shown(const std::filesystem::path& log_file, relko::LogDay today,
                                std::string_view player = {},
                                const std::vector<PlayerLog>& everyone = {});

}  // namespace boramnip

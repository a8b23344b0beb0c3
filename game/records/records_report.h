// The records of the desktop build: the log read for the records screen,
// and the report file beside the log that a carer can open, print or send
// (the page's records view with the data inside, one file, no network).
#pragma once

#include "records/records_view.h"
#include "shared/session_log_reader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

struct DesktopRecords {
    relko::SessionLogReading reading;
    std::string sentence;
    // The last ten sessions, oldest first, for the screen's bar chart.
    std::vector<SessionBar> bars;
    // Every player's row of "모두 보기", when `everyone` was given.
    std::vector<EveryoneRow> everyone;
    // Where the report was written, or absent when it could not be.
    std::optional<std::filesystem::path> report;
};

// A player's name and where their log is, for the report's "모두 보기".
struct PlayerLog {
    std::string name;
    std::filesystem::path log_file;
};

// Reads `log_file` (only a regular file: a missing file, a folder, a link or
// a FIFO in its place is a log without sessions; the file is only read) and
// writes the report beside it, whole or not at all, on the disk before it
// returns. `player`, when given, is named at the report's top; `everyone`,
// when not empty, is every player's log (each read as `log_file` is) for
// the report's "모두 보기" table.
DesktopRecords open_desktop_records(const std::filesystem::path& log_file, relko::LogDay today,
                                    std::string_view player = {},
                                    const std::vector<PlayerLog>& everyone = {});

// The report page: the view's script and styles with the view JSON inside,
// titled with the player's name when one is given.
std::string records_report_html(std::string_view view_json, std::string_view player = {});

}  // namespace boramnip

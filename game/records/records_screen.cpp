/*
 * Turns one reading of the log into the values the records screen draws; open_desktop_records runs
 * first, since report_line tells whether its report was written.
 */
#include "records/records_screen.h"

#include "records/records_report.h"

namespace boramnip {

RecordsShown read_records_shown(const std::filesystem::path& log_file, relko::LogDay today,
                                std::string_view player, const std::vector<PlayerLog>& everyone) {
    const DesktopRecords records = open_desktop_records(log_file, today, player, everyone);
    RecordsShown shown;
    shown.sentence = records.sentence;
    shown.bars = records.bars;
    // Null for a log without sessions, so it is tested before use.
    const relko::SessionRow* latest = records.reading.summary.latest();
    shown.latest = latest != nullptr ? latest_session_line(*latest) : std::string();
    shown.report_line = report_note(records.report.has_value());
    shown.player = std::string(player);
    shown.everyone = records.everyone;
    return shown;
}

}  // namespace boramnip

#include "records/records_screen.h"

#include "records/records_report.h"
#include "shared/utf8_path.h"

#include <optional>

namespace boramnip {

RecordsShown read_records_shown(const std::filesystem::path& log_file, relko::LogDay today) {
    const DesktopRecords records = open_desktop_records(log_file, today);
    RecordsShown shown;
    shown.sentence = records.sentence;
    shown.bars = records.bars;
    const relko::SessionRow* latest = records.reading.summary.latest();
    shown.latest = latest != nullptr ? latest_session_line(*latest) : std::string();
    shown.report_line = report_note(
        records.report ? std::optional<std::string>(relko::path_to_utf8(*records.report))
                       : std::nullopt);
    return shown;
}

}  // namespace boramnip

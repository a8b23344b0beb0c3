#include "platform/progress_file.h"

#include "shared/csv_records.h"

#include <charconv>
#include <vector>

namespace boramnip {

std::string progress_file_text(const NotedProgress& progress) {
    std::string text(PROGRESS_HEADER);
    text += std::to_string(progress.reached.level_index + 1);
    text += progress.reached.finished ? ",1," : ",0,";
    text += relko::log_time_text(progress.noted_at);
    text += "\r\n";
    return text;
}

std::optional<NotedProgress> read_progress_file(std::string_view text) {
    if (!text.starts_with(PROGRESS_HEADER)) {
        return std::nullopt;
    }
    text.remove_prefix(PROGRESS_HEADER.size());
    relko::CsvRecords records(text);
    std::vector<std::string> fields;
    if (records.next(fields) != relko::CsvRecord::read || fields.size() != 3 ||
        (fields[1] != "0" && fields[1] != "1")) {
        return std::nullopt;
    }
    int level = 0;
    const std::string& digits = fields[0];
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    const auto noted = relko::parse_log_time(fields[2]);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || level < 1 || !noted) {
        return std::nullopt;
    }
    return NotedProgress{{level - 1, fields[1] == "1"}, *noted};
}

}  // namespace boramnip

#include "platform/roster_file.h"

#include "shared/csv_records.h"
#include "shared/session_log_schema.h"
#include "shared/session_row.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace boramnip {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Whether `fields` are the names of the columns.
bool is_header(const std::vector<std::string>& fields) {
    return std::equal(fields.begin(), fields.end(), ROSTER_COLUMNS.begin(), ROSTER_COLUMNS.end());
}

}  // namespace

std::string roster_file_text(const std::vector<Player>& players) {
    std::string text;
    for (const std::string_view column : ROSTER_COLUMNS) {
        text += text.empty() ? "" : ",";
        text += column;
    }
    text += "\r\n";
    for (const Player& p : players) {
        text += std::to_string(p.id);
        text += ',';
        text += relko::csv_field(p.name);
        text += ',';
        text += relko::log_time_text(p.added_at);
        text += ',';
        text += std::to_string(p.color);
        text += "\r\n";
    }
    return text;
}

RosterFileRows read_roster_file(std::string_view text) {
    RosterFileRows rows;
    // A spreadsheet that saved it again may have put a byte-order mark first.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    relko::CsvRecords records(text);
    std::vector<std::string> fields;
    const relko::CsvRecord first = records.next(fields);
    if (first != relko::CsvRecord::read || !is_header(fields)) {
        rows.whole = false;
        if (first == relko::CsvRecord::end) {
            return rows;
        }
    }
    for (relko::CsvRecord record = records.next(fields); record != relko::CsvRecord::end;
         record = records.next(fields)) {
        const auto id = fields.empty() ? std::nullopt : whole_number(fields[0]);
        if (id) {
            rows.largest_id = std::max(rows.largest_id, *id);
        }
        const auto added = fields.size() > 2 ? relko::parse_log_time(fields[2]) : std::nullopt;
        const auto color = fields.size() > 3 ? whole_number(fields[3]) : std::nullopt;
        if (record != relko::CsvRecord::read || fields.size() != ROSTER_COLUMNS.size() || !id ||
            !added || !color) {
            rows.whole = false;
            continue;
        }
        rows.players.push_back({*id, fields[1], *added, *color});
    }
    return rows;
}

}  // namespace boramnip

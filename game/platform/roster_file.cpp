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

// Whether `text` is a whole number, put in `value`.
bool read_number(std::string_view text, int& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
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
    const auto take = [&rows](relko::CsvRecord record, const std::vector<std::string>& fields) {
        int id = 0;
        int color = 0;
        const bool numbered = !fields.empty() && read_number(fields[0], id);
        if (numbered) {
            rows.largest_id = std::max(rows.largest_id, id);
        }
        const auto added = fields.size() > 2 ? relko::parse_log_time(fields[2]) : std::nullopt;
        if (record != relko::CsvRecord::read || fields.size() != ROSTER_COLUMNS.size() ||
            !numbered || !added || !read_number(fields[3], color)) {
            rows.whole = false;
            return;
        }
        rows.players.push_back({id, fields[1], *added, color});
    };
    const relko::CsvRecord first = records.next(fields);
    if (first == relko::CsvRecord::end) {
        rows.whole = false;
        return rows;
    }
    if (first != relko::CsvRecord::read || !is_header(fields)) {
        take(first, fields);  // the header lost: perhaps a player's row
        rows.whole = false;
    }
    for (relko::CsvRecord record = records.next(fields); record != relko::CsvRecord::end;
         record = records.next(fields)) {
        take(record, fields);
    }
    return rows;
}

}  // namespace boramnip

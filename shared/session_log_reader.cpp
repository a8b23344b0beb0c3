#include "shared/session_log_reader.h"

#include "shared/csv_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

namespace relko {

namespace {

using namespace std::chrono;

// The columns the reader needs, and those it uses when present.
enum Column { game, status, started_at, duration, levels, correct, wrong, score, column_count };

constexpr std::array<std::string_view, column_count> kColumnNames{
    "game",           "status",          "started_at",    "duration_seconds",
    "levels_cleared", "correct_actions", "wrong_actions", "score"};
constexpr std::array<bool, column_count> kRequired{true,  true, true, false,
                                                   false, true, true, false};

// Where each column is in the file's records; -1 for a column it lacks.
using ColumnMap = std::array<int, column_count>;

// The order the logger writes, for a file that lacks the header (the logger
// adds none to a file that already exists, even an empty one).
constexpr ColumnMap kWrittenOrder{0, 1, 2, 4, 6, 7, 8, 11};
constexpr std::size_t kWrittenColumns = 12;

std::optional<long long> parse_integer(std::string_view text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> parse_count(std::string_view text) {
    const auto value = parse_integer(text);
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<ColumnMap> header_columns(const std::vector<std::string>& fields) {
    ColumnMap map{};
    map.fill(-1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (std::size_t c = 0; c < column_count; ++c) {
            if (fields[i] == kColumnNames[c] && map[c] < 0) {
                map[c] = static_cast<int>(i);
            }
        }
    }
    for (std::size_t c = 0; c < column_count; ++c) {
        if (kRequired[c] && map[c] < 0) {
            return std::nullopt;
        }
    }
    return map;
}

bool is_blank(const std::vector<std::string>& fields) {
    return fields.size() == 1 && fields[0].empty();
}

class Summariser {
  public:
    explicit Summariser(const SessionLogQuery& query) : query_(query) { out_.today = query.today; }

    // A record of the file after the header.
    void add(const std::vector<std::string>& fields, const ColumnMap& columns,
             std::size_t expected) {
        if (fields.size() != expected) {
            ++out_.unreadable_rows;
            return;
        }
        auto field = [&](Column c) -> std::optional<std::string_view> {
            if (columns[c] < 0) {
                return std::nullopt;
            }
            return std::string_view(fields[static_cast<std::size_t>(columns[c])]);
        };
        if (*field(game) != query_.game_key) {
            ++out_.other_game_rows;
            return;
        }
        const auto started = parse_log_time(*field(started_at));
        const auto right = parse_count(*field(correct));
        const auto wrong_answers = parse_count(*field(wrong));
        // Columns a game of the family may leave out; present, they must read.
        const auto optional_count = [&](Column c) -> std::optional<long long> {
            const auto text = field(c);
            return text ? parse_count(*text) : std::optional<long long>(0);
        };
        const auto levels_column = optional_count(levels);
        const auto score_column = optional_count(score);
        if (!started || !right || !wrong_answers || !levels_column || !score_column) {
            ++out_.unreadable_rows;
            return;
        }
        SessionRow row;
        const std::string_view status_text = *field(status);
        row.end = status_text == "completed" ? SessionEnd::completed
                  : status_text == "stopped" ? SessionEnd::stopped
                                             : SessionEnd::other;
        row.started_at = *started;
        if (const auto text = field(duration)) {
            const auto seconds = parse_integer(*text);
            if (seconds && *seconds >= 0 && *seconds <= kLongestSessionSeconds) {
                row.duration_seconds = seconds;
            }
        }
        row.correct = *right;
        row.wrong = *wrong_answers;
        row.score = *score_column;
        row.levels = query_.answers_per_level > 0
                         ? (row.correct + row.wrong) / query_.answers_per_level
                         : *levels_column;
        count(row);
        out_.rows.push_back(row);
    }

    void unreadable() { ++out_.unreadable_rows; }

    SessionLogSummary finish() && {
        out_.days.reserve(days_.size());
        for (const auto& [day, total] : days_) {
            out_.days.push_back(total);
            const LogDay monday = day - (weekday(day) - Monday);
            PlayTotal& week = weeks_[monday];
            week.day = monday;
            week.sessions += total.sessions;
            week.seconds += total.seconds;
        }
        out_.weeks.reserve(weeks_.size());
        for (const auto& entry : weeks_) {
            out_.weeks.push_back(entry.second);
        }
        const LogDay first = query_.today - days(6);
        out_.last_seven_days.day = first;
        for (auto it = days_.lower_bound(first); it != days_.end() && it->first <= query_.today;
             ++it) {
            out_.last_seven_days.sessions += it->second.sessions;
            out_.last_seven_days.seconds += it->second.seconds;
        }
        return std::move(out_);
    }

  private:
    PlayTotal& day_total(LogDay day) {
        PlayTotal& total = days_[day];
        total.day = day;
        return total;
    }

    void count(const SessionRow& row) {
        ++out_.sessions;
        out_.completed += row.end == SessionEnd::completed ? 1 : 0;
        out_.stopped += row.end == SessionEnd::stopped ? 1 : 0;
        const LogDay start_day = floor<days>(row.started_at);
        ++day_total(start_day).sessions;
        if (!row.duration_seconds) {
            ++out_.unknown_durations;
            return;
        }
        out_.seconds += *row.duration_seconds;
        // The time is split at each midnight the session runs across.
        LogTime from = row.started_at;
        const LogTime until = row.started_at + seconds(*row.duration_seconds);
        while (from < until) {
            const LogDay day = floor<days>(from);
            const LogTime midnight = LogTime(day + days(1));
            const LogTime part_end = std::min(until, midnight);
            day_total(day).seconds += (part_end - from).count();
            from = part_end;
        }
    }

    const SessionLogQuery& query_;
    SessionLogSummary out_;
    std::map<LogDay, PlayTotal> days_;
    std::map<LogDay, PlayTotal> weeks_;
};

}  // namespace

std::optional<double> SessionRow::right_share() const {
    const long long answers = correct + wrong;
    if (answers <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(correct) / static_cast<double>(answers);
}

std::optional<LogTime> parse_log_time(std::string_view text) {
    // yyyy-mm-ddThh:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto y = number(0, 4), mo = number(5, 2), d = number(8, 2);
    const auto h = number(11, 2), mi = number(14, 2), s = number(17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) {
        return std::nullopt;
    }
    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)),
                              day(static_cast<unsigned>(*d))};
    if (!date.ok()) {
        return std::nullopt;
    }
    return LogTime(sys_days(date)) + hours(*h) + minutes(*mi) + seconds(*s);
}

std::string log_day_text(LogDay day) {
    const year_month_day date(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

std::string log_time_text(LogTime time) {
    const LogDay day = floor<days>(time);
    const hh_mm_ss clock(time - day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return log_day_text(day) + buf;
}

long long whole_minutes(long long seconds) {
    return (seconds + 30) / 60;
}

SessionLogReading read_session_log(std::string_view csv, const SessionLogQuery& query) {
    SessionLogReading reading;
    reading.summary.today = query.today;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (csv.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        csv.remove_prefix(kByteOrderMark.size());
    }
    CsvRecords records(csv);
    std::vector<std::string> fields;
    Summariser summariser(query);

    // The first record that is not blank tells a session log from any
    // other file: the header, or a first row in the logger's own order.
    CsvRecord first = CsvRecord::end;
    while ((first = records.next(fields)) == CsvRecord::read && is_blank(fields)) {
    }
    std::optional<ColumnMap> columns;
    std::size_t expected = 0;
    if (first == CsvRecord::end) {
        reading.kind = SessionLogKind::session_log;  // an empty log: nothing played yet
        reading.summary = std::move(summariser).finish();
        return reading;
    }
    if (first == CsvRecord::read) {
        columns = header_columns(fields);
        expected = fields.size();
        if (!columns && fields.size() == kWrittenColumns && parse_log_time(fields[2])) {
            columns = kWrittenOrder;
            summariser.add(fields, *columns, expected);
        }
    }
    if (!columns) {
        return reading;
    }
    reading.kind = SessionLogKind::session_log;
    for (CsvRecord next = records.next(fields); next != CsvRecord::end;
         next = records.next(fields)) {
        if (next == CsvRecord::malformed) {
            summariser.unreadable();
        } else if (!is_blank(fields)) {
            summariser.add(fields, *columns, expected);
        }
    }
    reading.summary = std::move(summariser).finish();
    return reading;
}

}  // namespace relko

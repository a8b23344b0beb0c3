#include "shared/session_log_reader.h"

#include "shared/csv_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace relko {

namespace {

using namespace std::chrono;

// The columns the reader needs, and those it uses when present.
enum Column {
    game,
    status,
    started_at,
    duration,
    levels,
    correct,
    wrong,
    score,
    hints,
    column_count
};

constexpr std::array<SessionColumn, column_count> kReadColumns{
    SessionColumn::game,           SessionColumn::status,
    SessionColumn::started_at,     SessionColumn::duration_seconds,
    SessionColumn::levels_cleared, SessionColumn::correct_actions,
    SessionColumn::wrong_actions,  SessionColumn::score,
    SessionColumn::hints_used};
constexpr std::array<bool, column_count> kRequired{true, true, true,  false, false,
                                                   true, true, false, false};

// Where each column is in the file's records; -1 for a column it lacks.
using ColumnMap = std::array<int, column_count>;

// The order the logger writes, for a file that lacks its header (one cut
// off, or copied without it).
constexpr ColumnMap kWrittenOrder = [] {
    ColumnMap map{};
    for (std::size_t c = 0; c < column_count; ++c) {
        map[c] = static_cast<int>(column_index(kReadColumns[c]));
    }
    return map;
}();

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
            if (fields[i] == column_name(kReadColumns[c]) && map[c] < 0) {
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
        const auto hints_column = optional_count(hints);
        if (!started || !right || !wrong_answers || !levels_column || !score_column ||
            !hints_column) {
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
        row.hints = *hints_column;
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

long long whole_minutes(long long seconds) {
    return (seconds + 30) / 60;
}

// What the reader knows so far.
struct SessionLogReader::State {
    explicit State(SessionLogQuery q) : query(std::move(q)), summariser(query) {}

    enum class Phase {
        byte_order_mark,  // the file's first bytes not seen yet
        first_record,     // looking for the header (or a first row)
        rows,
        not_a_log,
    };

    // Reads the records of `text`; returns how much of it they took (the
    // rest is a record that goes on in the next part).
    std::size_t read(std::string_view text, bool more_follows) {
        CsvRecords records(text, more_follows);
        for (;;) {
            const std::size_t at = records.position();
            const CsvRecord record = records.next(fields);
            if (record == CsvRecord::incomplete) {
                return at;
            }
            if (record == CsvRecord::end) {
                return text.size();
            }
            if (phase == Phase::first_record) {
                if (record == CsvRecord::read && is_blank(fields)) {
                    continue;
                }
                // The first record that is not blank tells a session log
                // from any other file: the header, or a first row in the
                // logger's own order.
                if (record == CsvRecord::read) {
                    columns = header_columns(fields);
                    expected = fields.size();
                    if (!columns && fields.size() == kSessionColumnCount &&
                        parse_log_time(fields[column_index(SessionColumn::started_at)])) {
                        columns = kWrittenOrder;
                        summariser.add(fields, *columns, expected);
                    }
                }
                phase = columns ? Phase::rows : Phase::not_a_log;
                if (!columns) {
                    return text.size();
                }
            } else if (record == CsvRecord::malformed) {
                summariser.unreadable();
            } else if (!is_blank(fields)) {
                summariser.add(fields, *columns, expected);
            }
        }
    }

    void take(std::string_view part, bool more_follows) {
        if (phase == Phase::not_a_log) {
            return;
        }
        // A record ends only at a line end (or the file's end): a part
        // without one only makes the record it is in longer.
        if (more_follows && phase != Phase::byte_order_mark &&
            part.find_first_of("\r\n") == std::string_view::npos) {
            carry.append(part);
            return;
        }
        std::string_view text = part;
        if (!carry.empty() || phase == Phase::byte_order_mark) {
            carry.append(part);
            text = carry;
        }
        if (phase == Phase::byte_order_mark) {
            constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
            if (more_follows && text.size() < kByteOrderMark.size() &&
                kByteOrderMark.starts_with(text)) {
                return;
            }
            if (text.starts_with(kByteOrderMark)) {
                text.remove_prefix(kByteOrderMark.size());
            }
            phase = Phase::first_record;
        }
        std::string rest(text.substr(read(text, more_follows)));
        carry = std::move(rest);
    }

    SessionLogQuery query;
    Summariser summariser;
    Phase phase = Phase::byte_order_mark;
    std::optional<ColumnMap> columns;
    std::size_t expected = 0;
    std::string carry;
    std::vector<std::string> fields;
};

SessionLogReader::SessionLogReader(SessionLogQuery query)
    : state_(std::make_unique<State>(std::move(query))) {}
SessionLogReader::~SessionLogReader() = default;
SessionLogReader::SessionLogReader(SessionLogReader&&) noexcept = default;
SessionLogReader& SessionLogReader::operator=(SessionLogReader&&) noexcept = default;

void SessionLogReader::feed(std::string_view part) {
    state_->take(part, true);
}

SessionLogReading SessionLogReader::finish(std::string_view last_part) {
    state_->take(last_part, false);
    SessionLogReading reading;
    // An empty file is an empty log: nothing played yet.
    reading.kind = state_->phase == State::Phase::not_a_log ? SessionLogKind::not_a_session_log
                                                            : SessionLogKind::session_log;
    if (reading.kind == SessionLogKind::session_log) {
        reading.summary = std::move(state_->summariser).finish();
    } else {
        reading.summary.today = state_->query.today;
    }
    state_.reset();
    return reading;
}

SessionLogReading read_session_log(std::string_view csv, const SessionLogQuery& query) {
    return SessionLogReader(query).finish(csv);
}

}  // namespace relko

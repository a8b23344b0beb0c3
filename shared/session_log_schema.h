// What a session log of the family holds, written down once for the logger
// that writes it, the reader that reads it back and the tests of both: its
// columns in order, the header line made of their names, the six counters
// a session keeps, and the form of a time stamp.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace relko {

// The columns of a row, in the order they are written.
enum class SessionColumn {
    game,
    status,
    started_at,
    ended_at,
    duration_seconds,
    language,
    levels_cleared,
    correct_actions,
    wrong_actions,
    hints_used,
    restarts,
    score,
};

inline constexpr std::array<std::string_view, 12> kSessionColumnNames{
    "game",     "status",         "started_at",      "ended_at",      "duration_seconds",
    "language", "levels_cleared", "correct_actions", "wrong_actions", "hints_used",
    "restarts", "score"};

inline constexpr std::size_t kSessionColumnCount = kSessionColumnNames.size();

constexpr std::size_t column_index(SessionColumn column) {
    return static_cast<std::size_t>(column);
}

constexpr std::string_view column_name(SessionColumn column) {
    return kSessionColumnNames[column_index(column)];
}

// The counters a session keeps, which are also the last six columns in
// the same order.
enum class SessionCounter {
    levels_cleared,
    correct_actions,
    wrong_actions,
    hints_used,
    restarts,
    score,
};

inline constexpr std::size_t kSessionCounterCount = 6;

constexpr SessionColumn counter_column(SessionCounter counter) {
    return static_cast<SessionColumn>(column_index(SessionColumn::levels_cleared) +
                                      static_cast<std::size_t>(counter));
}
static_assert(column_index(counter_column(SessionCounter::score)) + 1 == kSessionColumnCount,
              "the counters are the last columns");

namespace detail {

constexpr std::size_t header_size() {
    std::size_t size = 0;
    for (std::string_view name : kSessionColumnNames) {
        size += name.size() + 1;  // and a comma, or the CR of the line end
    }
    return size + 1;
}

inline constexpr auto kHeaderChars = [] {
    std::array<char, header_size()> text{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < kSessionColumnNames.size(); ++i) {
        for (char c : kSessionColumnNames[i]) {
            text[at++] = c;
        }
        text[at++] = i + 1 < kSessionColumnNames.size() ? ',' : '\r';
    }
    text[at] = '\n';
    return text;
}();

}  // namespace detail

// The first line of every log, with its CR LF: the names of the columns.
inline constexpr std::string_view kSessionLogHeader{detail::kHeaderChars.data(),
                                                    detail::kHeaderChars.size()};

// A wall-clock time as the log writes it (local, without a zone), held as
// if it were UTC so that day arithmetic needs no time zone.
using LogTime = std::chrono::sys_seconds;
using LogDay = std::chrono::sys_days;

// "2025-03-14T10:02:07" (the log's form), or nothing.
std::optional<LogTime> parse_log_time(std::string_view text);
// "2025-03-14".
std::string log_day_text(LogDay day);
// "2025-03-14T10:02:07".
std::string log_time_text(LogTime time);

}  // namespace relko

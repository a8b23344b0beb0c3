// The session log read back for the people who follow a player's training:
// the rows of one game, summed up by day and week, with the share of right
// answers of every session. Reads only; the log is never written here.
#pragma once

#include "shared/session_log_schema.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

// Longer than this, a session's length is taken for a clock fault, not play.
inline constexpr long long kLongestSessionSeconds = 24 * 60 * 60;

enum class SessionEnd { completed, stopped, other };

struct SessionRow {
    SessionEnd end = SessionEnd::other;
    LogTime started_at{};
    // Absent when the log's length is missing, negative (a clock set back)
    // or longer than kLongestSessionSeconds.
    std::optional<long long> duration_seconds;
    long long levels = 0;
    long long correct = 0;
    long long wrong = 0;
    long long score = 0;
    long long hints = 0;  // help steps taken (0 where the log has no such column)

    // correct / (correct + wrong); absent for a session without answers.
    std::optional<double> right_share() const;
};

struct PlayTotal {
    LogDay day{};  // the day, or the Monday that starts the week
    int sessions = 0;
    long long seconds = 0;
};

struct SessionLogSummary {
    LogDay today{};
    int sessions = 0;
    int completed = 0;
    int stopped = 0;
    int unknown_durations = 0;
    // Rows that could not be read (damaged lines, missing or broken values).
    int unreadable_rows = 0;
    // Rows of other games of the family sharing the file.
    int other_game_rows = 0;
    long long seconds = 0;
    // Sessions started in the seven days ending today, and the play time
    // on those days.
    PlayTotal last_seven_days{};
    // The game's sessions in the order they ended (the order of the file).
    // In blocks of one size rather than one array that doubles: a large
    // log's reading gives back memory that the next reading fits in again,
    // where a doubling array's freed steps leave gaps its next growth skips.
    std::deque<SessionRow> rows;
    // Days and weeks (Monday first) with play, oldest first. A session
    // counts on the day it started; its time is split at midnight.
    std::vector<PlayTotal> days;
    std::vector<PlayTotal> weeks;

    const SessionRow* latest() const { return rows.empty() ? nullptr : &rows.back(); }
};

enum class SessionLogKind {
    session_log,
    not_a_session_log,  // no header of a session log, nor a row of one
};

struct SessionLogReading {
    SessionLogKind kind = SessionLogKind::not_a_session_log;
    SessionLogSummary summary;
};

struct SessionLogQuery {
    std::string game_key;
    // A game that leaves `levels_cleared` at 0 gives its questions per
    // level here, and a level counts per that many answers; 0 reads the
    // column.
    int answers_per_level = 0;
    LogDay today{};
};

SessionLogReading read_session_log(std::string_view csv, const SessionLogQuery& query);

// The same reading of a file taken in parts, as a page reads a large file a
// piece at a time without holding it whole: the parts may split the text
// anywhere, and finish() gives what read_session_log gives for the whole.
// Holds no more of the text than the record a part ends in.
class SessionLogReader {
  public:
    explicit SessionLogReader(SessionLogQuery query);
    ~SessionLogReader();
    SessionLogReader(SessionLogReader&&) noexcept;
    SessionLogReader& operator=(SessionLogReader&&) noexcept;

    void feed(std::string_view part);
    // The reading of everything fed and then `last_part`; the reader is
    // spent afterwards.
    SessionLogReading finish(std::string_view last_part = {});

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whole minutes, rounded to the nearest.
long long whole_minutes(long long seconds);

}  // namespace relko

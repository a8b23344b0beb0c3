// What the records view shows, worked out once for every build: the page's
// view and the report file draw the JSON of records_view_json, the
// desktop screen takes the same sentence and bars from here.
#pragma once

#include "shared/session_log_reader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// How much of the log the view shows.
inline constexpr std::size_t RECORDS_SHARE_SESSIONS = 20;  // the page's chart
inline constexpr std::size_t RECORDS_BAR_SESSIONS = 10;    // the desktop screen's bars
inline constexpr int RECORDS_CHART_DAYS = 14;
inline constexpr std::size_t RECORDS_TABLE_ROWS = 20;
// The largest file "다른 기록 열기" reads: far above ten years of daily play
// (about half a megabyte).
inline constexpr long long RECORDS_LARGEST_FILE_MB = 20;

// This game's rows of the log text.
relko::SessionLogReading read_records(std::string_view csv, relko::LogDay today);
// The same question of a log read in parts (relko::SessionLogReader).
relko::SessionLogQuery records_query(relko::LogDay today);

// The one large sentence: the last seven days and the last day played (all
// of its sessions).
std::string records_sentence(const relko::SessionLogReading& reading);

// One session of the charts: its day ("3/14"), its start ("14:05") where
// another session of the same chart has its day, and its share of right
// answers, absent for a session without answers.
struct SessionBar {
    std::string label;
    std::optional<double> share;
    std::string time;
    bool operator==(const SessionBar&) const = default;
};

// A session's length as the table and the latest session's line say it:
// whole minutes, "1분 미만" under a minute.
std::string session_minutes(long long seconds);

// A share of right answers in whole percent, as every chart shows it.
long long share_percent(double share);

// The last `count` sessions, oldest first.
std::vector<SessionBar> last_session_bars(const relko::SessionLogSummary& summary,
                                          std::size_t count);

// The desktop screen's line on one session (the latest): when, how it
// ended, right and wrong answers, minutes.
std::string latest_session_line(const relko::SessionRow& row);

// The line under the desktop screen that says whether the report was
// saved (never where: the README says that).
std::string report_note(bool saved);

// Whether the view's JSON carries, beside what the view draws, the summary
// with every day and week of the log: the report file keeps it for whoever
// reads its data; the page draws without it, and its time grows with the
// days of a file.
enum class RecordsTotals { included, left_out };

// One player's line of "모두 보기": their name and their log read.
struct EveryoneLine {
    std::string name;
    relko::SessionLogReading reading;
};

// What "모두 보기" says of one player's log: the last day played ("3월
// 14일"), the sessions of this week (from Monday) and the latest session's
// share of right answers ("80%"); absent where the log has none yet.
struct EveryoneGlance {
    std::optional<std::string> last_day;
    int this_week = 0;
    std::optional<std::string> latest_share;
};
EveryoneGlance everyone_glance(const relko::SessionLogSummary& summary);

// A row of the desktop's "모두 보기" table, in the page's words: the cells
// after the name as shown ("아직 없음" where the log has none yet), or, for
// a file that is no log of this game, what the reader says of it instead.
struct EveryoneRow {
    std::string name;
    std::vector<std::string> cells;
    std::string message;
    friend bool operator==(const EveryoneRow&, const EveryoneRow&) = default;
};
EveryoneRow everyone_row(const EveryoneLine& line);

// Everything the view's script needs, texts included, as JSON; `player`,
// when given, is whose records they are, named at the top; `everyone`, when
// not empty, is "모두 보기"'s table under them (the report's).
std::string records_view_json(const relko::SessionLogReading& reading,
                              RecordsTotals totals = RecordsTotals::included,
                              std::string_view player = {},
                              const std::vector<EveryoneLine>& everyone = {});

// The title over the records: with the player's name when one is given.
std::string records_title(std::string_view player);

// Today on the local clock, the clock the log's times come from.
relko::LogDay local_today();

}  // namespace boramnip

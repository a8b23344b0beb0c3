/*
 * Turns a reading of the session log into Korean sentences, chart points, table rows and the JSON
 * of the records view. read_records parses the log into a summary of rows, day totals and counts,
 * and the functions after it only read and format that summary. Weeks and charts are measured from
 * the summary's own today, not from the clock. last_session_bars, everyone_glance and
 * records_sentence serve both the JSON and the desktop's structs, which keeps the two in step.
 */
#include "records/records_view.h"

#include "content/constants.h"
#include "content/language.h"
#include "records/records_texts.h"
#include "shared/json_text.h"
#include "shared/local_clock.h"
#include "shared/session_summary_json.h"

#include <algorithm>
#include <cstdio>

namespace boramnip {

namespace {

using namespace std::chrono;
using relko::JsonArray;
using relko::JsonObject;
using relko::JsonValue;
using relko::SessionLogKind;
using relko::SessionLogSummary;
using relko::SessionRow;
namespace text = records_text;

// Fills "{0}", "{1}", ... of `pattern`.
std::string fill(std::string_view pattern, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A gap holds a single digit, so a pattern can number ten values at most. The size test
        // keeps the look-ahead inside the pattern.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(pattern[i + 1] - '0');
            // A gap without a value is copied as it stands. Values are not searched again, so
            // braces inside one stay plain text.
            if (k < values.size()) {
                out += values[k];
                // Two steps here and one by the loop pass the gap's three characters: "{0}월 {1}일"
                // with 3 and 14 becomes "3월 14일".
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string str(std::string_view s) {
    return std::string(s);
}

std::string number(long long n) {
    return std::to_string(n);
}

// A session this short would show as 0 minutes (or 1, rounded up).
bool under_a_minute(long long seconds) {
    return seconds < 60;
}

// A week's or a fortnight's time in a sentence.
std::string minutes_text(long long seconds) {
    // 20 seconds reads as under a minute, while 45 go on to whole_minutes. Zero is kept out, being
    // no time at all rather than a short one.
    if (seconds > 0 && seconds < 30) {
        return str(text::UNDER_A_MINUTE);
    }
    return fill(text::MINUTES, {number(relko::whole_minutes(seconds))});
}

relko::LogDay day_of(const SessionRow& row) {
    return floor<days>(row.started_at);
}

std::string month_day(relko::LogDay day) {
    const year_month_day date(day);
    return fill(text::MONTH_DAY, {number(static_cast<unsigned>(date.month())),
                                  number(static_cast<unsigned>(date.day()))});
}

// "3/14", for the charts' axes.
std::string short_day(relko::LogDay day) {
    const year_month_day date(day);
    return number(static_cast<unsigned>(date.month())) + "/" +
           number(static_cast<unsigned>(date.day()));
}

// "2025-03-14 10:02", for the table.
std::string table_time(relko::LogTime time) {
    std::string stamp = relko::log_time_text(time);
    // Position 10 separates the date from the time, and cutting at 16 drops the seconds. Callers
    // take the clock time with substr(11), so all three offsets rest on the fixed width of
    // log_time_text.
    stamp[10] = ' ';
    return stamp.substr(0, 16);
}

std::string_view end_text(relko::SessionEnd end) {
    switch (end) {
        case relko::SessionEnd::completed:
            return text::COMPLETED;
        case relko::SessionEnd::stopped:
            return text::STOPPED;
        case relko::SessionEnd::other:
            break;
    }
    // Also reached by a value outside the named ones, so a row always gets a text.
    return text::OTHER_END;
}

// The guide's caution, the paragraph after its last blank line but for the
// pointer to the research file, which the view does not come with.
std::string guide_caution() {
    const std::vector<std::string_view>& lines = LanguageManager().guide_lines();
    // The search runs from the back, and base() of the blank line found is the line just after it.
    // Without a blank line it is the first line, so the whole guide is taken; a blank last line
    // gives an empty caution.
    const auto blank = std::find(lines.rbegin(), lines.rend(), std::string_view());
    std::string out;
    for (auto line = blank.base(); line != lines.end(); ++line) {
        if (line->find("RESEARCH_BASIS") != std::string_view::npos) {
            continue;
        }
        out += out.empty() ? "" : " ";
        out += *line;
    }
    return out;
}

JsonValue share_chart(const SessionLogSummary& s) {
    JsonArray points;
    std::vector<long long> shown;
    for (const SessionBar& bar : last_session_bars(s, RECORDS_SHARE_SESSIONS)) {
        // A session without a share still gets a point, with no value, so it keeps its place on
        // the axis. It counts in the sentence's number of sessions but not in the highest and
        // lowest share.
        points.push_back(JsonObject{{"label", bar.label},
                                    {"time", bar.time},
                                    {"value", bar.share ? JsonValue(*bar.share) : JsonValue()}});
        if (bar.share) {
            shown.push_back(share_percent(*bar.share));
        }
    }
    std::string summary;
    if (shown.empty()) {
        summary = fill(text::SHARE_CHART_EMPTY, {str(text::SHARE_CHART)});
    } else {
        summary =
            fill(text::SHARE_CHART_TEXT,
                 {str(text::SHARE_CHART), number(static_cast<long long>(points.size())),
                  number(*std::max_element(shown.begin(), shown.end())),
                  number(*std::min_element(shown.begin(), shown.end())), number(shown.back())});
    }
    return JsonObject{
        {"title", text::SHARE_CHART}, {"text", summary}, {"points", std::move(points)}};
}

// Walks the calendar and the day totals side by side, so a day without play still gets a point.
// This needs s.days in ascending order with one entry a day: the iterator moves on only at a
// match, and a second entry for a day would hold it there and leave the later days at zero.
JsonValue minutes_chart(const SessionLogSummary& s) {
    JsonArray points;
    int days_played = 0;
    long long seconds = 0;
    // The window includes today, hence the minus one: 14 days ending on 14 March would start on 1
    // March.
    const relko::LogDay first = s.today - days(RECORDS_CHART_DAYS - 1);
    auto it =
        std::lower_bound(s.days.begin(), s.days.end(), first,
                         [](const relko::PlayTotal& t, relko::LogDay d) { return t.day < d; });
    for (relko::LogDay day = first; day <= s.today; day += days(1)) {
        long long day_seconds = 0;
        if (it != s.days.end() && it->day == day) {
            day_seconds = it->seconds;
            days_played += it->sessions > 0 ? 1 : 0;
            ++it;
        }
        // Seconds are summed before rounding, so the sentence's total can differ from the sum of
        // the rounded daily minutes.
        seconds += day_seconds;
        points.push_back(
            JsonObject{{"label", short_day(day)}, {"minutes", relko::whole_minutes(day_seconds)}});
    }
    const std::string summary =
        days_played == 0
            ? fill(text::MINUTES_CHART_EMPTY,
                   {str(text::MINUTES_CHART), number(RECORDS_CHART_DAYS)})
            : fill(text::MINUTES_CHART_TEXT, {str(text::MINUTES_CHART), number(RECORDS_CHART_DAYS),
                                              number(days_played), minutes_text(seconds)});
    return JsonObject{
        {"title", text::MINUTES_CHART}, {"text", summary}, {"points", std::move(points)}};
}

// The table's column is headed in minutes: a number, or "1분 미만".
std::string table_minutes(long long seconds) {
    return under_a_minute(seconds) ? str(text::SHORTER_THAN_A_MINUTE)
                                   : number(relko::whole_minutes(seconds));
}

JsonValue table(const SessionLogSummary& s) {
    JsonArray rows;
    // The cap keeps the index below from wrapping under zero. Rows are taken from the end of the
    // log: of 30 rows, k = 0 is row 29 and k = 1 is row 28.
    const std::size_t shown = std::min(s.rows.size(), RECORDS_TABLE_ROWS);
    for (std::size_t k = 0; k < shown; ++k) {
        const SessionRow& row = s.rows[s.rows.size() - 1 - k];
        rows.push_back(
            JsonObject{{"date", table_time(row.started_at)},
                       {"result", end_text(row.end)},
                       {"levels", row.levels},
                       {"correct", row.correct},
                       {"wrong", row.wrong},
                       {"help", row.hints},
                       {"score", row.score},
                       {"minutes", row.duration_seconds ? table_minutes(*row.duration_seconds)
                                                        : str(text::UNKNOWN)}});
    }
    return rows;
}

// Missing parts are sent without a value, where everyone_row puts "아직 없음" in words; the view gets
// that text under notYet.
JsonValue glance(const SessionLogSummary& s) {
    const EveryoneGlance g = everyone_glance(s);
    return JsonObject{{"lastDay", g.last_day ? JsonValue(*g.last_day) : JsonValue()},
                      {"thisWeek", g.this_week},
                      {"latestShare", g.latest_share ? JsonValue(*g.latest_share) : JsonValue()}};
}

// Most texts go as they stand, gaps included, such as the count in filesChosen; fileTooLarge is
// filled here because its limit is a constant. The column headings follow the order of the fields
// in table(), so change the two together.
JsonValue texts() {
    return JsonObject{
        {"title", text::TITLE},
        {"ofPlayer", text::OF_PLAYER},
        {"everyone", PLAYER_TEXTS.show_everyone},
        {"everyoneTitle", text::EVERYONE_TITLE},
        {"everyoneBack", text::EVERYONE_BACK},
        {"downloadAll", text::DOWNLOAD_ALL},
        {"everyoneColumns", relko::json_strings(std::vector<std::string>(
                                text::EVERYONE_COLUMNS.begin(), text::EVERYONE_COLUMNS.end()))},
        {"notYet", text::NOT_YET},
        {"firstPlayer", PLAYER_TEXTS.first_player_name},
        {"filesChosen", text::FILES_CHOSEN},
        {"showOne", text::SHOW_ONE},
        {"download", text::DOWNLOAD},
        {"openOther", text::OPEN_OTHER},
        {"print", text::PRINT},
        {"close", text::CLOSE},
        {"sourceStored", text::SOURCE_STORED},
        {"sourceChosen", text::SOURCE_CHOSEN},
        {"tableTitle", text::TABLE_TITLE},
        {"columns",
         relko::json_strings({str(text::COL_DATE), str(text::COL_RESULT), str(text::COL_LEVELS),
                              str(text::COL_RIGHT), str(text::COL_WRONG), str(text::COL_HELP),
                              str(text::COL_SCORE), str(text::COL_MINUTES)})},
        {"noAnswers", text::NO_ANSWERS},
        {"openFailed", text::OPEN_FAILED},
        {"fileTooLarge", fill(text::FILE_TOO_LARGE, {number(RECORDS_LARGEST_FILE_MB)})},
        {"readingFile", text::READING_FILE},
        {"saveFailed", text::SAVE_FAILED},
        {"unsavedNote", text::UNSAVED_NOTE},
        {"storedUnreadable", text::STORED_UNREADABLE},
        {"storageGranted", text::STORAGE_GRANTED},
        {"storageDenied", text::STORAGE_DENIED},
        {"caution", guide_caution()},
        {"staysOnDevice", text::STAYS_ON_DEVICE}};
}

}  // namespace

// The last day is the greatest day of all rows, while the share is that of latest(), so the two
// can come from different sessions. A row dated after today is left out of the week but still
// counts for the last day.
EveryoneGlance everyone_glance(const SessionLogSummary& s) {
    const SessionRow* latest = s.latest();
    // Subtracting weekdays gives 0 to 6 days, so the result is never after today: Friday 14 March
    // 2025 goes back 4 days to the 10th, and a Sunday goes back 6.
    const relko::LogDay monday = s.today - (weekday(s.today) - Monday);
    EveryoneGlance out;
    std::optional<relko::LogDay> last_day;
    for (const SessionRow& row : s.rows) {
        const relko::LogDay day = day_of(row);
        out.this_week += day >= monday && day <= s.today ? 1 : 0;
        last_day = last_day ? std::max(*last_day, day) : day;
    }
    if (last_day) {
        out.last_day = month_day(*last_day);
    }
    if (const std::optional<double> share = latest ? latest->right_share() : std::nullopt) {
        out.latest_share = number(share_percent(*share)) + "%";
    }
    return out;
}

// A reading that is not a session log gets a message and no cells, while a log without sessions
// gets cells with "아직 없음" and 0. The cells must keep the order of EVERYONE_COLUMNS after the name.
EveryoneRow everyone_row(const EveryoneLine& line) {
    EveryoneRow row{line.name, {}, {}};
    if (line.reading.kind != SessionLogKind::session_log) {
        row.message = records_sentence(line.reading);
        return row;
    }
    const EveryoneGlance g = everyone_glance(line.reading.summary);
    row.cells = {g.last_day.value_or(str(text::NOT_YET)), number(g.this_week),
                 g.latest_share.value_or(str(text::NOT_YET))};
    return row;
}

// Adding a half and cutting off rounds to the nearest percent for a share that is not negative: 7
// of 8 is 87.5 and gives 88, 2 of 3 gives 67.
long long share_percent(double share) {
    return static_cast<long long>(share * 100.0 + 0.5);
}

relko::SessionLogQuery records_query(relko::LogDay today) {
    return {str(GAME_SESSION_KEY), TRIALS_PER_LEVEL, today};
}

relko::SessionLogReading read_records(std::string_view csv, relko::LogDay today) {
    return relko::read_session_log(csv, records_query(today));
}

std::string records_sentence(const relko::SessionLogReading& reading) {
    if (reading.kind == SessionLogKind::not_a_session_log) {
        return str(text::NOT_A_LOG);
    }
    const SessionLogSummary& s = reading.summary;
    // Must come before latest() is dereferenced below. Rows of another game change the message,
    // since the file then has sessions, only none of this game.
    if (!s.latest()) {
        return str(s.other_game_rows > 0 ? text::NO_RECORDS_OF_GAME : text::NO_RECORDS);
    }
    const auto& week = s.last_seven_days;
    std::string out;
    // With sessions but no seconds in total, the sentence gives the count alone rather than claim
    // zero minutes.
    if (week.sessions == 0) {
        out = str(text::WEEK_NONE);
    } else if (week.seconds > 0) {
        out = fill(text::WEEK_WITH_MINUTES, {number(week.sessions), minutes_text(week.seconds)});
    } else {
        out = fill(text::WEEK_TIMES_ONLY, {number(week.sessions)});
    }
    // The last day played is the latest day a session started on (a
    // session recovered later may end the file with an earlier day).
    relko::LogDay last = day_of(*s.latest());
    for (const SessionRow& row : s.rows) {
        last = std::max(last, day_of(row));
    }
    long long sessions = 0;
    long long correct = 0;
    long long answers = 0;
    // A second pass, since the last day is settled only once every row has been seen. Two sessions
    // that day with 8 right and 2 wrong, then 5 right and 5 wrong, give 20 answers and 13 right;
    // help steps are not answers.
    for (const SessionRow& row : s.rows) {
        if (day_of(row) == last) {
            ++sessions;
            correct += row.correct;
            answers += row.correct + row.wrong;
        }
    }
    const std::string when = month_day(last);
    out += ' ';
    if (sessions == 1) {
        out += answers > 0 ? fill(text::LATEST_RESULT, {when, number(answers), number(correct)})
                           : fill(text::LATEST_NO_ANSWERS, {when});
    } else {
        out += answers > 0 ? fill(text::LATEST_DAY_RESULT,
                                  {when, number(sessions), number(answers), number(correct)})
                           : fill(text::LATEST_DAY_NO_ANSWERS, {when, number(sessions)});
    }
    return out;
}

std::vector<SessionBar> last_session_bars(const SessionLogSummary& summary, std::size_t count) {
    std::vector<SessionBar> bars;
    // Comparing first keeps the unsigned subtraction from wrapping. 13 rows and a count of 10
    // start at row 3; 4 rows start at 0.
    const std::size_t first = summary.rows.size() > count ? summary.rows.size() - count : 0;
    for (std::size_t i = first; i < summary.rows.size(); ++i) {
        const SessionRow& row = summary.rows[i];
        bars.push_back({short_day(day_of(row)), row.right_share(), {}});
    }
    // Sessions of one day are told apart by their start.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        for (std::size_t j = 0; j < bars.size(); ++j) {
            // Labels carry no year, so 3/14 of two different years also match and both get a time.
            // Without i != j every bar would match itself.
            if (i != j && bars[i].label == bars[j].label) {
                // bars[i] was made from rows[first + i], so the offset is needed to find its start
                // again.
                bars[i].time = table_time(summary.rows[first + i].started_at).substr(11);
                break;
            }
        }
    }
    return bars;
}

// The cut at 60 comes before any rounding, so 45 seconds reads "1분 미만" here, unlike in
// minutes_text.
std::string session_minutes(long long seconds) {
    if (under_a_minute(seconds)) {
        return str(text::SHORTER_THAN_A_MINUTE);
    }
    return fill(text::MINUTES, {number(relko::whole_minutes(seconds))});
}

// The seven values stand in the order of the gaps in LATEST_SESSION. A completed session may read
// "마지막 회: 3월 14일 10:02, 완료, 맞힘 8, 틀림 2, 도움 1번, 5분".
std::string latest_session_line(const SessionRow& row) {
    const std::string stamp = table_time(row.started_at);
    return fill(text::LATEST_SESSION,
                {month_day(floor<days>(row.started_at)), stamp.substr(11), str(end_text(row.end)),
                 number(row.correct), number(row.wrong), number(row.hints),
                 row.duration_seconds ? session_minutes(*row.duration_seconds)
                                      : str(text::LATEST_TIME_UNKNOWN)});
}

std::string report_note(bool saved) {
    return str(saved ? text::REPORT_SAVED : text::REPORT_NOT_SAVED);
}

// The name goes in as given; records_report_html escapes the whole title for the page.
std::string records_title(std::string_view player) {
    return player.empty() ? str(text::TITLE)
                          : str(text::TITLE) + str(text::OF_PLAYER) + str(player);
}

// The kind, texts, date, sentence and notes are there for every reading. The glance, charts and
// table are added only for a session log, and the full summary only when totals asks for it, so a
// reader of the JSON must allow for missing keys.
std::string records_view_json(const relko::SessionLogReading& reading, RecordsTotals totals,
                              std::string_view player, const std::vector<EveryoneLine>& everyone) {
    const bool is_log = reading.kind == SessionLogKind::session_log;
    const SessionLogSummary& s = reading.summary;
    const year_month_day today(s.today);
    JsonArray notes;
    if (is_log && s.unreadable_rows > 0) {
        notes.emplace_back(fill(text::UNREADABLE_NOTE, {number(s.unreadable_rows)}));
    }
    if (is_log && s.unknown_durations > 0) {
        notes.emplace_back(fill(text::UNKNOWN_TIME_NOTE, {number(s.unknown_durations)}));
    }
    JsonObject view{
        {"kind", is_log ? "sessionLog" : "notASessionLog"},
        {"texts", texts()},
        {"asOf", fill(text::YEAR_MONTH_DAY, {number(static_cast<int>(today.year())),
                                             number(static_cast<unsigned>(today.month())),
                                             number(static_cast<unsigned>(today.day()))}) +
                     str(text::AS_OF)},
        {"sentence", records_sentence(reading)},
        {"notes", std::move(notes)},
        {"largestFileBytes", RECORDS_LARGEST_FILE_MB * 1024 * 1024}};
    if (!player.empty()) {
        view.emplace_back("player", str(player));
    }
    if (is_log) {
        view.emplace_back("glance", glance(s));
        view.emplace_back("shareChart", share_chart(s));
        view.emplace_back("minutesChart", minutes_chart(s));
        view.emplace_back("table", table(s));
        if (totals == RecordsTotals::included) {
            view.emplace_back("summary", relko::session_summary_json(s, RECORDS_TABLE_ROWS));
        }
    }
    if (!everyone.empty()) {
        JsonArray lines;
        for (const EveryoneLine& line : everyone) {
            const bool line_is_log = line.reading.kind == SessionLogKind::session_log;
            // Each player's entry is a small view with the same keys as the outer one. A file that
            // is not a session log keeps its name and sentence and only lacks the glance.
            JsonObject of{{"kind", line_is_log ? "sessionLog" : "notASessionLog"},
                          {"sentence", records_sentence(line.reading)}};
            if (line_is_log) {
                of.emplace_back("glance", glance(line.reading.summary));
            }
            lines.push_back(JsonObject{{"name", line.name}, {"view", std::move(of)}});
        }
        view.emplace_back("everyone", std::move(lines));
    }
    return relko::json_text(view);
}

// Rewrapping the day count without a zone conversion keeps the local date: at 00:30 on 15 March in
// Korea this is the 15th, though UTC still has the 14th.
relko::LogDay local_today() {
    // The log's days are local days held as if they were UTC.
    return relko::LogDay{floor<days>(relko::local_now()).time_since_epoch()};
}

}  // namespace boramnip

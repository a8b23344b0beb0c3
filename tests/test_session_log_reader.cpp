/*
 * Splits CSV text into records, reads session logs into a summary for one game, and checks the
 * JSON made from that summary. The checks go from the bottom up: first the record splitter on its
 * own, then the reader fed in parts or as one text, then the JSON. A query with a fixed day stands
 * in for today, so the totals that depend on the date come out the same whenever the tests run.
 * Many expectations share one fixture file, so a change to its rows moves sums, row lists and JSON
 * texts in several tests at once.
 */
#include "log_test_support.h"
#include "shared/csv_records.h"
#include "shared/session_log_reader.h"
#include "shared/session_summary_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace relko {
namespace {

using namespace std::chrono;
using testing::read_bytes;

// Goes through sys_days, which turns a calendar date into a count of days, so the tests can write
// dates as plain numbers.
LogDay on(int y, unsigned m, unsigned d) {
    return sys_days(year_month_day{year(y), month(m), day(d)});
}

// The 5 is what levels are worked out from for this game: the fixture session with 87 right and 13
// wrong answers has 100 answers and is expected to show 20 levels, and the one with 20 and 5 shows
// 5.
SessionLogQuery boramnip_query(LogDay today = on(2025, 3, 18)) {
    return {"kestro_67_boramnip", 5, today};
}

// Read as bytes, since line ends and damaged lines are part of what the fixture tests. The folder
// comes from a macro that the build has to define.
std::string fixture() {
    return read_bytes(std::filesystem::path(BORAMNIP_TEST_DATA) / "records_fixture.csv");
}

// The defaulted comparison lets a whole list of records be checked with one EXPECT_EQ, kind and
// fields together.
struct Record {
    CsvRecord kind;
    std::vector<std::string> fields;
    bool operator==(const Record&) const = default;
};

// Meant for whole texts. A splitter told that its text is only a part can answer incomplete and
// stay where it is, and this loop, which stops at end alone, would then ask for the same record
// without finishing.
std::vector<Record> all_records(std::string_view text) {
    CsvRecords records(text);
    std::vector<Record> out;
    std::vector<std::string> fields;
    for (CsvRecord kind = records.next(fields); kind != CsvRecord::end;
         kind = records.next(fields)) {
        // Fields are kept for readable records only, so the expectations do not depend on what a
        // malformed line leaves in the vector.
        out.push_back({kind, kind == CsvRecord::read ? fields : std::vector<std::string>{}});
    }
    return out;
}

TEST(CsvRecordsTest, FollowsTheQuotingAndLineEndRules) {
    constexpr auto R = CsvRecord::read;
    constexpr auto M = CsvRecord::malformed;
    struct Case {
        std::string text;
        std::vector<Record> records;
    };
    // An empty line is a record with one empty field, while an empty text has no records. In the
    // last case the quote stays open past the limit, so its first line is malformed; reading goes
    // on at the next line, where the quote in q",b stands inside a bare field and makes a second
    // malformed record, and c is read normally.
    const Case cases[] = {
        {"a,b\r\nc,d\r\n", {{R, {"a", "b"}}, {R, {"c", "d"}}}},
        {"a,b\nc,d", {{R, {"a", "b"}}, {R, {"c", "d"}}}},
        {"a\rb\r\n", {{R, {"a"}}, {R, {"b"}}}},
        {"\"a,b\",\"say \"\"hi\"\"\",\"\"\r\n", {{R, {"a,b", "say \"hi\"", ""}}}},
        {"\"two\r\nlines\",x\r\n", {{R, {"two\r\nlines", "x"}}}},
        {",,\r\n", {{R, {"", "", ""}}}},
        {"\r\n\r\n", {{R, {""}}, {R, {""}}}},
        {"", {}},
        // A quote left open costs its own line only.
        {"\"open,x\r\nb,c\r\n", {{M, {}}, {R, {"b", "c"}}}},
        // Text after a closing quote, or a quote inside a bare field.
        {"\"a\"b,c\r\nd\r\n", {{M, {}}, {R, {"d"}}}},
        {"a\"b,c\nd\n", {{M, {}}, {R, {"d"}}}},
        // A quote not closed within the longest quoted field is a damaged
        // line, even when a quote further on would close it.
        {"\"" + std::string(kLongestQuotedField, 'x') + "\r\nq\",b\r\nc\r\n",
         {{M, {}}, {M, {}}, {R, {"c"}}}},
    };
    for (const Case& c : cases) {
        // Shortened because the last case holds a field of kLongestQuotedField characters.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(all_records(c.text), c.records);
    }
}

// The first part of a longer text: a record that reaches its end might go on,
// so it stays unread, and reading resumes at its start.
TEST(CsvRecordsTest, LeavesARecordThePartEndsInForTheNextPart) {
    const std::string cases[] = {
        "a,b",      // a bare field
        "a,",       // a field to come
        "a,\"b",    // a quote still open
        "a,\"b\"",  // a closing quote, or the first of two
        "a\r",      // the CR of a CR LF
        "\"x\ny",   // a line end inside quotes
        "a\"b\r",   // a damaged line whose line end may go on
    };
    for (const std::string& tail : cases) {
        SCOPED_TRACE(tail);
        // The complete first record, h1,h2 with its CR LF, is 7 bytes long, which is why the
        // position must be 7 both before and after the unfinished record is tried.
        const std::string text = "h1,h2\r\n" + tail;
        // The second argument says that more text may follow. Without it, a,b at the end of the
        // text is a finished record, as the cases of the test above show.
        CsvRecords records(text, true);
        std::vector<std::string> fields;
        EXPECT_EQ(records.next(fields), CsvRecord::read);
        EXPECT_EQ(records.position(), 7u);
        EXPECT_EQ(records.next(fields), CsvRecord::incomplete);
        // No half-read fields may reach the caller, which would otherwise take them for a record.
        EXPECT_TRUE(fields.empty());
        EXPECT_EQ(records.position(), 7u);
    }
}

// Whatever the parts, the reading is that of the whole text: every cut of
// texts that try the quoting, line end, byte-order mark and header rules.
TEST(SessionLogReaderTest, ReadsInPartsAsAWhole) {
    const std::string header = testing::kSessionLogHeader;
    const std::string row =
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,1,1,0,0,1\r\n";
    // Besides well-formed logs these hold a log without a header, a lone CR as a line end, doubled
    // quotes, quotes left open, a last row cut after 30 characters, a table that is no session log
    // and an empty text. A cut can fall inside the byte-order mark, between CR and LF or between
    // two quotes.
    const std::string texts[] = {
        fixture(),
        "\xEF\xBB\xBF" + header + row,
        row + "\n\r\n" + row,
        header + "\"kestro_67_boramnip\",\"stop\"\"ped\",2025-03-14T10:00:00,x,,ko,0,1,1,0,0,1\r" +
            row,
        header + "\"open,\r\n" + row + "x\"y\r\n" + row.substr(0, 30),
        "\"game,status\n" + row,
        "name,phone\r\nKim,010\r\n",
        "",
    };
    // Two readings count as equal when their kind and their JSON text agree. The limit of 100
    // leaves room for the seven sessions of the fixture, so no row is left out of the comparison.
    const auto described = [](const SessionLogReading& reading) {
        return std::to_string(static_cast<int>(reading.kind)) + " " +
               json_text(session_summary_json(reading.summary, 100));
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        const std::string whole = described(read_session_log(text, boramnip_query()));
        // Both ends are included: at 0 the whole text goes to finish, and at text.size() finish
        // gets an empty rest. Each cut needs a new reader, because a reader keeps what it was fed.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SessionLogReader reader(boramnip_query());
            reader.feed(std::string_view(text).substr(0, cut));
            ASSERT_EQ(described(reader.finish(std::string_view(text).substr(cut))), whole)
                << "cut at " << cut;
        }
        // And byte by byte.
        SessionLogReader reader(boramnip_query());
        // The view covers a single byte that lives for one turn of the loop, so the reader has to
        // copy whatever it still needs.
        for (const char c : text) {
            reader.feed(std::string_view(&c, 1));
        }
        EXPECT_EQ(described(reader.finish()), whole);
    }
}

TEST(SessionLogReaderTest, SumsUpTheFixtureExactly) {
    const SessionLogReading reading = read_session_log(fixture(), boramnip_query());
    ASSERT_EQ(reading.kind, SessionLogKind::session_log);
    const SessionLogSummary& s = reading.summary;

    // Sessions are completed plus stopped, 3 + 4. The two with an unknown duration are among the
    // seven but add nothing to the seconds, which makes 4548.
    EXPECT_EQ(s.sessions, 7);
    EXPECT_EQ(s.completed, 3);
    EXPECT_EQ(s.stopped, 4);
    EXPECT_EQ(s.unknown_durations, 2) << "the negative and the absurd length";
    EXPECT_EQ(s.unreadable_rows, 2) << "the cut line and the open quote";
    EXPECT_EQ(s.other_game_rows, 1);
    EXPECT_EQ(s.seconds, 1778 + 1230 + 40 + 300 + 1200);

    struct Expected {
        std::string started_at;
        SessionEnd end;
        std::optional<long long> seconds;
        long long levels, correct, wrong;
        std::optional<double> share;
    };
    // Oldest first. The share is right answers over all answers, 87 / (87 + 13) = 0.87, and it has
    // no value where there were no answers, as on 15 March.
    const Expected rows[] = {
        {"2025-03-10T10:02:07", SessionEnd::completed, 1778, 20, 87, 13, 0.87},
        {"2025-03-14T23:50:00", SessionEnd::stopped, 1230, 5, 20, 5, 0.8},
        {"2025-03-15T09:00:00", SessionEnd::stopped, 40, 0, 0, 0, std::nullopt},
        {"2025-03-16T10:00:05", SessionEnd::completed, std::nullopt, 20, 90, 10, 0.9},
        {"2025-03-17T08:00:00", SessionEnd::stopped, 300, 1, 4, 1, 0.8},
        {"2025-03-17T20:00:00", SessionEnd::stopped, std::nullopt, 1, 3, 2, 0.6},
        {"2025-03-18T10:00:00", SessionEnd::completed, 1200, 20, 95, 5, 0.95},
    };
    // Must stop the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(s.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        SCOPED_TRACE(rows[i].started_at);
        const SessionRow& row = s.rows[i];
        EXPECT_EQ(log_time_text(row.started_at), rows[i].started_at);
        EXPECT_EQ(row.end, rows[i].end);
        EXPECT_EQ(row.duration_seconds, rows[i].seconds);
        EXPECT_EQ(row.levels, rows[i].levels);
        EXPECT_EQ(row.correct, rows[i].correct);
        EXPECT_EQ(row.wrong, rows[i].wrong);
        EXPECT_EQ(row.score, rows[i].correct) << "this game's score is its right answers";
        EXPECT_EQ(row.right_share(), rows[i].share);
    }
    ASSERT_NE(s.latest(), nullptr);
    EXPECT_EQ(log_time_text(s.latest()->started_at), "2025-03-18T10:00:00");

    // Turns totals into tuples that can be compared and printed. The session of 14 March starts at
    // 23:50 and lasts 1230 s, so 600 s fall before midnight and 630 s on the 15th, next to that
    // day's own 40 s.
    auto totals = [](const std::vector<PlayTotal>& list) {
        std::vector<std::tuple<std::string, int, long long>> out;
        for (const PlayTotal& t : list) {
            out.emplace_back(log_day_text(t.day), t.sessions, t.seconds);
        }
        return out;
    };
    using T = std::tuple<std::string, int, long long>;
    // The session across midnight counts on its first day, its time on both.
    EXPECT_EQ(totals(s.days), (std::vector<T>{{"2025-03-10", 1, 1778},
                                              {"2025-03-14", 1, 600},
                                              {"2025-03-15", 1, 630 + 40},
                                              {"2025-03-16", 1, 0},
                                              {"2025-03-17", 2, 300},
                                              {"2025-03-18", 1, 1200}}));
    // Weeks begin on Monday: Sunday 16 March still belongs to the week of the 10th, which
    // therefore has four sessions.
    EXPECT_EQ(totals(s.weeks),
              (std::vector<T>{{"2025-03-10", 4, 1778 + 600 + 670}, {"2025-03-17", 3, 1500}}));
    // Seven days that include today, so 12 to 18 March. The session of the 10th drops out, leaving
    // 6 sessions and 600 + 670 + 0 + 300 + 1200 = 2770 s.
    EXPECT_EQ(totals({s.last_seven_days}), (std::vector<T>{{"2025-03-12", 6, 2770}}));
}

TEST(SessionLogReaderTest, TellsASessionLogFromOtherFiles) {
    struct Case {
        std::string name;
        std::string text;
        SessionLogKind kind;
        int sessions;
    };
    const std::string header = testing::kSessionLogHeader;
    const std::string row =
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,1,1,0,0,1\r\n";
    // The reordered table shows that columns are found by their names and that five of them are
    // enough. The picture passes its length of 16, because the zero bytes in it would otherwise
    // end the string early.
    const Case cases[] = {
        {"empty file", "", SessionLogKind::session_log, 0},
        {"header only", header, SessionLogKind::session_log, 0},
        {"byte-order mark", "\xEF\xBB\xBF" + header + row, SessionLogKind::session_log, 1},
        // The logger writes no header into a file that already existed.
        {"rows without header", row + row, SessionLogKind::session_log, 2},
        {"columns in another order",
         "started_at,wrong_actions,correct_actions,status,game\n2025-03-14T10:00:00,1,2,completed,"
         "kestro_67_boramnip\n",
         SessionLogKind::session_log, 1},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         SessionLogKind::not_a_session_log, 0},
        {"another table", "name,phone\r\nKim,010\r\n", SessionLogKind::not_a_session_log, 0},
        {"text", "장보기 목록\n사과 3개\n", SessionLogKind::not_a_session_log, 0},
        {"open quote first", "\"game,status\n", SessionLogKind::not_a_session_log, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionLogReading reading = read_session_log(c.text, boramnip_query());
        EXPECT_EQ(reading.kind, c.kind);
        EXPECT_EQ(reading.summary.sessions, c.sessions);
        EXPECT_EQ(reading.summary.today, on(2025, 3, 18)) << "the view shows the day it was made";
    }
}

TEST(SessionLogReaderTest, BrokenValuesMakeARowUnreadable) {
    const std::string header = testing::kSessionLogHeader;
    // Each line breaks one rule: a start that is no time, a day or an hour that does not exist, a
    // negative count, a space before a number, a score that is no number, a field too many, a
    // count too large for 64 bits, and negative hints.
    const std::string cases[] = {
        "kestro_67_boramnip,stopped,yesterday,2025-03-14T10:01:00,60,ko,0,1,1,0,0,1",
        "kestro_67_boramnip,stopped,2025-02-30T10:00:00,2025-03-14T10:01:00,60,ko,0,1,1,0,0,1",
        "kestro_67_boramnip,stopped,2025-03-14T24:00:00,2025-03-14T10:01:00,60,ko,0,1,1,0,0,1",
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,-1,1,0,0,1",
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,1, 1,0,0,1",
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,1,1,0,0,x",
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,1,1,0,0,1,"
        "extra",
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,"
        "99999999999999999999,1,0,0,1",
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,1,1,-3,0,1",
    };
    for (const std::string& line : cases) {
        SCOPED_TRACE(line);
        const SessionLogSummary s =
            read_session_log(header + line + "\r\n", boramnip_query()).summary;
        EXPECT_EQ(s.sessions, 0);
        EXPECT_EQ(s.unreadable_rows, 1);
    }
    // A length that does not read is unknown, the session still counts.
    const SessionLogSummary s =
        read_session_log(
            header + "kestro_67_boramnip,stopped,2025-03-14T10:00:00,x,,ko,0,1,1,0,0,1\r\n",
            boramnip_query())
            .summary;
    // The end stamp x and the empty duration cost only the length of the session, whereas a bad
    // start stamp, as in the cases above, costs the row.
    EXPECT_EQ(s.sessions, 1);
    EXPECT_EQ(s.unknown_durations, 1);
}

TEST(SessionLogReaderTest, HelpStepsReadFromTheirColumn) {
    const std::string header = testing::kSessionLogHeader;
    const SessionLogSummary s =
        read_session_log(header +
                             "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:01:00,"
                             "60,ko,0,3,2,7,0,3\r\n",
                         boramnip_query())
            .summary;
    ASSERT_EQ(s.sessions, 1);
    // The last six columns hold different numbers where it matters, 0,3,2,7,0,3, so a reader that
    // is one column off gets 2 or 0 here.
    EXPECT_EQ(s.rows[0].hints, 7);
    EXPECT_EQ(s.rows[0].correct, 3);
}

TEST(SessionLogReaderTest, LevelsFromTheColumnWhereTheGameFillsIt) {
    // With 0 in place of 5 the levels are taken from the log's own column, which gives 12 for this
    // game.
    SessionLogQuery other{"kestro_39_dasomgil", 0, on(2025, 3, 18)};
    const SessionLogSummary s = read_session_log(fixture(), other).summary;
    ASSERT_EQ(s.sessions, 1);
    EXPECT_EQ(s.rows[0].levels, 12);
    // The seven readable sessions of the other game, which are the ones counted as sessions in the
    // fixture test above.
    EXPECT_EQ(s.other_game_rows, 7);
}

TEST(SessionLogReaderTest, JsonFormCarriesTheRecentSessionsAndTheTotals) {
    const SessionLogSummary s = read_session_log(fixture(), boramnip_query()).summary;
    // The 2 limits the list of recent sessions; the counts and totals still cover all seven.
    const std::string json = json_text(session_summary_json(s, 2));
    // Compares the text up to the latest session exactly, so the order of the keys and the spacing
    // are fixed as well.
    EXPECT_EQ(
        json.substr(0, json.find("\"latest\"")),
        "{\"today\": \"2025-03-18\", \"sessions\": 7, \"completed\": 3, \"stopped\": 4, "
        "\"seconds\": 4548, \"unknownDurations\": 2, \"unreadableRows\": 2, "
        "\"otherGameRows\": 1, \"lastSevenDays\": {\"from\": \"2025-03-12\", \"sessions\": 6, "
        "\"seconds\": 2770}, ");
    const std::string newest =
        "{\"startedAt\": \"2025-03-18T10:00:00\", \"status\": \"completed\", \"durationSeconds\": "
        "1200, \"levels\": 20, \"correct\": 95, \"wrong\": 5, \"score\": 95, \"rightShare\": 0.95}";
    const std::string unknown =
        "{\"startedAt\": \"2025-03-17T20:00:00\", \"status\": \"stopped\", \"durationSeconds\": "
        "null, \"levels\": 1, \"correct\": 3, \"wrong\": 2, \"score\": 3, \"rightShare\": 0.6}";
    // The recent list runs from older to newer, so the latest session appears twice: alone, and at
    // the end of the list. A duration that is not known is written as null, not as 0.
    EXPECT_NE(
        json.find("\"latest\": " + newest + ", \"recent\": [" + unknown + ", " + newest + "]"),
        std::string::npos)
        << json;
    // The searched text includes the brace that closes the object, so the weeks have to come last.
    EXPECT_NE(
        json.find("\"weeks\": [{\"weekStart\": \"2025-03-10\", \"sessions\": 4, \"seconds\": "
                  "3048}, {\"weekStart\": \"2025-03-17\", \"sessions\": 3, \"seconds\": 1500}]}"),
        std::string::npos)
        << json;
}

}  // namespace
}  // namespace relko

/*
 * Checks how a session log turns into the records a player sees: a spoken summary sentence, chart
 * bars, the view's JSON, and an HTML report saved beside the log. The view tests build CSV text in
 * memory, pass it through read_records with a fixed "today", and compare what is derived from that
 * reading. The report tests put real files in a temporary folder, run open_desktop_records or
 * read_records_shown on them, and read the saved page back as bytes. Expected numbers depend on
 * the fixture log and on 18 March 2025 as today, so a change to either moves many of them at once.
 */
#include "log_test_support.h"
#include "records/records_report.h"
#include "records/records_screen.h"
#include "records/records_texts.h"
#include "records/records_view.h"
#include "shared/json_text.h"
#include "temp_dir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace boramnip {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using relko::testing::kSessionLogHeader;
using relko::testing::read_bytes;
using ::testing::ElementsAre;

// Passing the day in, rather than reading the clock, keeps the "last 7 days" and "this week"
// figures the same on every run.
relko::LogDay on(int y, unsigned m, unsigned d) {
    return sys_days(year_month_day{year(y), month(m), day(d)});
}

// Holds seven sessions, six of them in the seven days up to 18 March 2025. Tests that need a log
// on disk copy it into their own folder first, or link to it, so the shared file stays unchanged.
const fs::path kFixture = fs::path(BORAMNIP_TEST_DATA) / "records_fixture.csv";

// Start and end get the same time, so the minutes shown can come only from the seconds column.
// With the defaults, row(kMe, "2025-03-18T09:00:00", 3, 1) ends in ",60,ko,0,3,1,0,0,3": the right
// answers are written twice, once as the count and once in the last column. The line ends in CRLF,
// so rows can be joined as they are after the header.
std::string row(const std::string& key, const std::string& started, int right, int wrong,
                int seconds = 60) {
    return key + ",stopped," + started + "," + started + "," + std::to_string(seconds) + ",ko,0," +
           std::to_string(right) + "," + std::to_string(wrong) + ",0,0," + std::to_string(right) +
           "\r\n";
}

// The key a row must start with to count as this game's; rows under another key are passed over.
const std::string kMe = "kestro_67_boramnip";

bool has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// A text as the view's JSON writes it (every character past ASCII escaped).
std::string quoted(const std::string& text) {
    // The result includes the surrounding quotation marks, so callers append it straight after
    // "key": and compare byte for byte.
    return relko::json_text(relko::JsonValue(text));
}

// The sentence has two independent halves: the total of the last seven days and the result of the
// last day played. Either can be without figures while the other still has some, and a log with no
// rows of this game gets a fixed text instead of both.
TEST(RecordsViewTest, TheSentenceSaysTheWeekAndTheLatestResult) {
    const std::string me = "kestro_67_boramnip";
    struct Case {
        std::string name;
        std::string csv;
        std::string sentence;
    };
    // The fortnight case has its session 14 days before today, so the week half says there is none
    // while the other half still reports 3 of 5. In the case without answers, the session counts
    // towards the week's one session and one minute, but no score is given.
    const Case cases[] = {
        {"fixture", read_bytes(kFixture),
         "최근 7일 동안 6번, 모두 46분 하셨습니다. 마지막으로 하신 3월 18일에는 100문항 가운데 "
         "95문항을 맞히셨습니다."},
        {"nothing yet", "", std::string(records_text::NO_RECORDS)},
        {"only another game",
         kSessionLogHeader + row("kestro_39_dasomgil", "2025-03-18T10:00:00", 1, 1),
         std::string(records_text::NO_RECORDS_OF_GAME)},
        {"not a log", "hello\n", std::string(records_text::NOT_A_LOG)},
        {"stopped before answering", kSessionLogHeader + row(me, "2025-03-18T09:00:00", 0, 0),
         "최근 7일 동안 1번, 모두 1분 하셨습니다. 마지막으로 하신 3월 18일에는 답하신 문항이 "
         "없습니다."},
        {"a fortnight ago", kSessionLogHeader + row(me, "2025-03-04T09:00:00", 3, 2),
         "최근 7일 동안은 하신 기록이 없습니다. 마지막으로 하신 3월 4일에는 5문항 가운데 3문항을 "
         "맞히셨습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(records_sentence(read_records(c.csv, on(2025, 3, 18))), c.sentence);
    }
}

// The sentence sums up the last day played, every session of it.
TEST(RecordsViewTest, TheSentenceSumsUpTheLastDayPlayed) {
    struct Case {
        std::string name;
        std::string rows;
        std::string latest;
    };
    // In the first case the 18th adds up to 5 + 5 + 9 = 19 questions and 4 + 3 + 8 = 15 right, and
    // the 17th stays out. In the second the 16th stands last in the file, yet the 18th is
    // reported, so the last day is found by date and not by position. The number of sessions is
    // mentioned only from two upwards.
    const Case cases[] = {
        {"three sessions that day",
         row(kMe, "2025-03-17T09:00:00", 9, 1) + row(kMe, "2025-03-18T09:00:00", 4, 1) +
             row(kMe, "2025-03-18T14:05:00", 3, 2) + row(kMe, "2025-03-18T20:00:00", 8, 1),
         "마지막으로 하신 3월 18일에는 3번 하셔서 19문항 가운데 15문항을 맞히셨습니다."},
        {"a session recovered later ends the file with an earlier day",
         row(kMe, "2025-03-18T09:00:00", 4, 1) + row(kMe, "2025-03-18T10:00:00", 1, 4) +
             row(kMe, "2025-03-16T09:00:00", 7, 0),
         "마지막으로 하신 3월 18일에는 2번 하셔서 10문항 가운데 5문항을 맞히셨습니다."},
        {"another game's row that day is not counted",
         row(kMe, "2025-03-18T09:00:00", 4, 1) +
             row("kestro_39_dasomgil", "2025-03-18T10:00:00", 5, 0),
         "마지막으로 하신 3월 18일에는 5문항 가운데 4문항을 맞히셨습니다."},
        {"two sessions without answers",
         row(kMe, "2025-03-18T09:00:00", 0, 0) + row(kMe, "2025-03-18T09:30:00", 0, 0),
         "마지막으로 하신 3월 18일에는 2번 하셨고 답하신 문항은 없습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sentence =
            records_sentence(read_records(kSessionLogHeader + c.rows, on(2025, 3, 18)));
        // Cuts off the week's half, which these cases don't check. If the opening word of the
        // second half were missing, find would give npos and substr would throw, which fails the
        // test.
        EXPECT_EQ(sentence.substr(sentence.find("마지막으로")), c.latest);
    }
}

// A session under a minute is never "0": the table and the desktop's line
// say "1분 미만"; a minute and more as before.
TEST(RecordsViewTest, ASessionUnderAMinuteShowsUnderAMinute) {
    struct Case {
        int seconds;
        std::string table;
        std::string line;
    };
    // The bounds are 59 and 60 seconds: 59 is still "under a minute", 60 is the first to show a
    // number. The table gives the bare number, the line adds the unit.
    const Case cases[] = {{30, "1분 미만", "1분 미만"},
                          {0, "1분 미만", "1분 미만"},
                          {59, "1분 미만", "1분 미만"},
                          {60, "1", "1분"},
                          {1200, "20", "20분"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const relko::SessionLogReading reading = read_records(
            kSessionLogHeader + row(kMe, "2025-03-18T09:00:00", 3, 1, c.seconds), on(2025, 3, 18));
        EXPECT_TRUE(has(records_view_json(reading), "\"minutes\": " + quoted(c.table)));
        // Dereferencing latest() needs at least one session in the reading; the single row above
        // provides it.
        const std::string line = latest_session_line(*reading.summary.latest());
        // The length is the last part of the line, so everything up to the final comma and space
        // is dropped.
        EXPECT_EQ(line.substr(line.rfind(", ") + 2), c.line);
    }
}

// Sessions of one day are told apart on the charts by their start.
TEST(RecordsViewTest, BarsOfOneDayCarryTheirTime) {
    const std::string csv = kSessionLogHeader + row(kMe, "2025-03-17T09:00:00", 1, 1) +
                            row(kMe, "2025-03-18T09:30:00", 2, 0) +
                            row(kMe, "2025-03-18T14:05:00", 0, 2);
    const relko::SessionLogReading reading = read_records(csv, on(2025, 3, 18));
    const std::vector<SessionBar> bars = last_session_bars(reading.summary, RECORDS_BAR_SESSIONS);
    ASSERT_EQ(bars.size(), 3u);
    // The only session of its day has an empty time; a time appears once a day has two or more, as
    // on the 18th.
    EXPECT_EQ(bars[0].label + "|" + bars[0].time, "3/17|");
    EXPECT_EQ(bars[1].label + "|" + bars[1].time, "3/18|09:30");
    EXPECT_EQ(bars[2].label + "|" + bars[2].time, "3/18|14:05");
    // Two wrong answers make a share of 0, which is a result and is written as a number. A session
    // without answers has no share at all.
    EXPECT_TRUE(has(records_view_json(reading),
                    "{\"label\": \"3/18\", \"time\": \"14:05\", \"value\": 0}"));
}

// The player's name at the top when one is given; without it, the view as
// it always was. "모두 보기"'s line of the player comes with it.
TEST(RecordsViewTest, TheViewNamesThePlayerAndSumsThemUpForEveryone) {
    // The fixture has six sessions in the last seven days but only three this week, so the glance
    // counts by calendar week while the sentence counts back from today.
    const relko::SessionLogReading reading = read_records(read_bytes(kFixture), on(2025, 3, 18));
    const std::string plain = records_view_json(reading, RecordsTotals::left_out);
    const std::string named = records_view_json(reading, RecordsTotals::left_out, "김영희");
    EXPECT_FALSE(has(plain, "\"player\""));
    EXPECT_TRUE(has(named, "\"player\": " + quoted("김영희")));
    EXPECT_EQ(records_title(""), "보람닢 기록");
    EXPECT_EQ(records_title("김영희"), "보람닢 기록 · 김영희");

    // 2025-03-18 is a Tuesday: this week has the 17th's two and the 18th's.
    EXPECT_TRUE(has(plain, "\"glance\": {\"lastDay\": " + quoted("3월 18일") +
                               ", \"thisWeek\": 3, \"latestShare\": \"95%\"}"))
        << plain;
    // The 9th is nine days back, so this week counts 0 while the last day is still named. With
    // nothing answered the share is null, not "0%", which would read as everything wrong.
    const std::string none = records_view_json(
        read_records(kSessionLogHeader + row(kMe, "2025-03-09T09:00:00", 0, 0), on(2025, 3, 18)));
    EXPECT_TRUE(has(none, "\"glance\": {\"lastDay\": " + quoted("3월 9일") +
                              ", \"thisWeek\": 0, \"latestShare\": null}"))
        << none;
}

TEST(RecordsViewTest, BarsAreTheLastTenSharesOldestFirst) {
    std::string csv = kSessionLogHeader;
    // Row i has i right and 10 - (i % 11) wrong: i = 3 gives 3 of 10, i = 10 gives 10 of 10, and i
    // = 11 gives 11 of 21. The days run from the 10th to the 17th and then start again at the
    // 10th, so file order and date order differ on purpose.
    for (int i = 0; i < 12; ++i) {
        csv += row("kestro_67_boramnip", "2025-03-1" + std::to_string(i % 8) + "T09:00:00", i,
                   10 - i % 11);
    }
    csv += row("kestro_67_boramnip", "2025-03-18T09:00:00", 0, 0);
    const auto bars_of =
        last_session_bars(read_records(csv, on(2025, 3, 18)).summary, RECORDS_BAR_SESSIONS);
    std::vector<std::optional<double>> bars;
    for (const SessionBar& bar : bars_of) {
        bars.push_back(bar.share);
    }
    // Thirteen rows were written, so the first three (i = 0 to 2) drop out and the bars start at i
    // = 3, dated the 13th. Ordering by date would start at i = 9 on the 11th instead, so this also
    // pins that bars follow the file's order.
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_EQ(bars_of.front().label, "3/13");
    EXPECT_EQ(bars_of.back().label, "3/18");
    EXPECT_EQ(bars.front(), 3.0 / 10.0);
    EXPECT_EQ(bars[7], 1.0);
    EXPECT_EQ(bars[8], 11.0 / 21.0);
    // The unanswered session keeps its place among the ten with an empty share; leaving it out
    // would shift every bar before it.
    EXPECT_EQ(bars.back(), std::nullopt);
}

TEST(RecordsViewTest, ViewJsonHasTheChartsTableAndCaution) {
    const std::string json = records_view_json(read_records(read_bytes(kFixture), on(2025, 3, 18)));
    // The table starts with the newest session while the charts end with it: 18 March is the first
    // table row and the last bar. Minutes are text in the table, because they can also be words,
    // and a number in the chart.
    for (const char* piece : {"\"kind\": \"sessionLog\"", "\"asOf\": ", "\"shareChart\": ",
                              "\"minutesChart\": ", "\"table\": [{\"date\": \"2025-03-18 10:00\"",
                              "\"minutes\": \"20\"", "\"label\": \"3/18\", \"minutes\": 20}]"}) {
        EXPECT_NE(json.find(piece), std::string::npos) << piece << "\n" << json;
    }
    // A CSV with other columns gets a different kind and no table, so whoever draws the view must
    // look at "kind" before reaching for the rest.
    const std::string not_log = records_view_json(read_records("x,y\n1,2\n", on(2025, 3, 18)));
    EXPECT_NE(not_log.find("\"kind\": \"notASessionLog\""), std::string::npos);
    EXPECT_EQ(not_log.find("\"table\""), std::string::npos);
}

// The page's view draws the same without the summary's every day and week,
// and knows the largest file it opens.
TEST(RecordsViewTest, ThePagesViewLeavesTheTotalsOutAndNamesTheLargestFile) {
    const relko::SessionLogReading reading = read_records(read_bytes(kFixture), on(2025, 3, 18));
    const std::string full = records_view_json(reading);
    const std::string page = records_view_json(reading, RecordsTotals::left_out);
    const std::size_t summary = full.find(", \"summary\": ");
    ASSERT_NE(summary, std::string::npos);
    // The summary has to stay the last member of the object: the shorter view must equal the full
    // one cut off before it and closed with a brace. A member added after the summary breaks this
    // comparison.
    EXPECT_EQ(page, full.substr(0, summary) + "}");
    // Shifting by 20 turns megabytes of 1048576 bytes into bytes, so the number the page compares
    // with and the limit in its message come from one constant.
    EXPECT_NE(page.find("\"largestFileBytes\": " + std::to_string(RECORDS_LARGEST_FILE_MB << 20)),
              std::string::npos);
    EXPECT_NE(page.find(" " + std::to_string(RECORDS_LARGEST_FILE_MB) + "MB"), std::string::npos)
        << "the refusal names the limit";
}

// GoogleTest builds a new fixture object for each test, so no test sees another's log or report.
// temp_ has to be declared before dir_, because members are initialised in that order and dir_
// refers to the path inside temp_.
class RecordsReportTest : public ::testing::Test {
  protected:
    relko::testing::TempDir temp_{"records_report"};
    const fs::path& dir_ = temp_.path();
};

TEST_F(RecordsReportTest, WritesOneSelfContainedFileBesideTheLogAndLeavesTheLog) {
    const fs::path log = dir_ / "kestro_67_boramnip_sessions.csv";
    fs::copy_file(kFixture, log);
    const DesktopRecords records = open_desktop_records(log, on(2025, 3, 18));

    EXPECT_EQ(read_bytes(log), read_bytes(kFixture)) << "the log is only read";
    ASSERT_TRUE(records.report);
    EXPECT_EQ(*records.report, dir_ / "kestro_67_boramnip_report.html");
    EXPECT_EQ(records.sentence, records_sentence(records.reading));
    EXPECT_EQ(records.bars.size(), 7u);
    // Two entries are the log and the report; a third would be something the writing left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "no temporary file left";

    const std::string html = read_bytes(*records.report);
    EXPECT_EQ(html.rfind("<!doctype html>", 0), 0u);
    // Nothing from outside: no linked script, style, picture or font.
    EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=)", std::regex::icase)));
    // The lookahead lets through just the SVG namespace address, which is a name and is not
    // fetched; any other web address fails.
    EXPECT_FALSE(
        std::regex_search(html, std::regex(R"(@import|url\(|https?://(?!www\.w3\.org/2000/svg))")));
    EXPECT_NE(html.find("BoramnipRecords.render("), std::string::npos);
    EXPECT_NE(html.find(".records-sentence"), std::string::npos) << "the styles are inside";
    // The data is inside, in a block no policy runs, and nothing in it
    // closes the block early: the view's script follows it, the start last.
    const std::size_t data = html.find("<script type=\"application/json\" id=\"records-data\">");
    ASSERT_NE(data, std::string::npos);
    EXPECT_NE(html.find("\"sessions\": 7", data), std::string::npos);
    const std::size_t data_end = html.find("</script>", data);
    // The first plain script tag must open on the line straight after the data block ends. If the
    // data contained a closing tag, data_end would fall inside the data and the two positions
    // would differ.
    EXPECT_EQ(html.find("<script>", data), data_end + std::string_view("</script>\n").size());
    // From the starting call onwards, the next closing tag must also be the last in the page, so
    // no script follows it.
    EXPECT_EQ(html.find("</script>", html.find("BoramnipRecords.render(document")),
              html.rfind("</script>"));
    // Only its own scripts and styles run, named by their hashes, and it
    // asks for nothing (Chromium checks the hashes: the report's browser test).
    const std::size_t policy = html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"");
    ASSERT_NE(policy, std::string::npos);
    // A policy in a meta element governs only what comes after it, so it has to stand before the
    // first script.
    EXPECT_LT(policy, html.find("<script"));
    const std::string csp = html.substr(policy, html.find('>', policy) - policy);
    EXPECT_NE(csp.find("default-src 'none'"), std::string::npos) << csp;
    // A SHA-256 hash is 32 bytes, which base64 writes as 43 characters and one "=". The semicolon
    // straight after the second hash means exactly two scripts are allowed, the view's and the
    // start. The JSON block is not run and needs no hash.
    EXPECT_TRUE(std::regex_search(
        csp, std::regex(R"(script-src 'sha256-[A-Za-z0-9+/]{43}=' 'sha256-[A-Za-z0-9+/]{43}=';)")))
        << csp;
    EXPECT_TRUE(std::regex_search(csp, std::regex(R"(style-src 'sha256-[A-Za-z0-9+/]{43}=';)")))
        << csp;
    EXPECT_EQ(csp.find("unsafe"), std::string::npos) << csp;
}

// The report and the screen name the player; the screen says the report
// was saved, never where.
TEST_F(RecordsReportTest, TheReportNamesThePlayerAndTheScreenShowsNoPath) {
    const fs::path log = dir_ / "kestro_67_boramnip_sessions.csv";
    fs::copy_file(kFixture, log);
    // The name contains markup to show that each place escapes it in its own way: as HTML entities
    // in the title, as a JSON string in the data.
    const RecordsShown shown = read_records_shown(log, on(2025, 3, 18), "김<b>");
    EXPECT_EQ(shown.player, "김<b>");
    EXPECT_EQ(shown.report_line, records_text::REPORT_SAVED);
    const std::string html = read_bytes(dir_ / "kestro_67_boramnip_report.html");
    EXPECT_TRUE(has(html, "<title>보람닢 기록 · 김&lt;b&gt;</title>"));
    EXPECT_TRUE(has(html, "\"player\": " + quoted("김<b>")));

    const RecordsShown unnamed = read_records_shown(log, on(2025, 3, 18));
    EXPECT_EQ(unnamed.player, "");
    EXPECT_TRUE(
        has(read_bytes(dir_ / "kestro_67_boramnip_report.html"), "<title>보람닢 기록</title>"));

    fs::remove(dir_ / "kestro_67_boramnip_report.html");
    // The report from the calls above has to be removed first, since a folder can't be made where
    // a file stands. The folder has something in it, so it can't simply be replaced by the new
    // report.
    fs::create_directories(dir_ / "kestro_67_boramnip_report.html" / "in_the_way");
    EXPECT_EQ(read_records_shown(log, on(2025, 3, 18)).report_line, records_text::REPORT_NOT_SAVED);
}

// Given every player's log, the report carries "모두 보기"'s line for each,
// each log read as the shown one is (a link in a log's place is no log).
TEST_F(RecordsReportTest, TheReportListsEveryPlayerGiven) {
    const fs::path first = dir_ / "kestro_67_boramnip_sessions.csv";
    fs::copy_file(kFixture, first);
    fs::create_directories(dir_ / "players" / "2");
    const fs::path second = dir_ / "players" / "2" / "kestro_67_boramnip_sessions.csv";
    relko::testing::write_bytes(second, kSessionLogHeader + row(kMe, "2025-03-17T09:00:00", 3, 1));
    // The third path doesn't exist. Such a player still gets a row, with "not yet" for the day and
    // the share and 0 for the week, so a newcomer is listed and not dropped.
    const std::vector<PlayerLog> everyone = {{"처음 하신 분", first},
                                             {"김영희", second},
                                             {"박철수", dir_ / "players" / "3" / "none.csv"}};
    const RecordsShown shown = read_records_shown(second, on(2025, 3, 18), "김영희", everyone);
    // The desktop screen's table says what the report's does, in its words.
    EXPECT_THAT(shown.everyone,
                ElementsAre(EveryoneRow{"처음 하신 분", {"3월 18일", "3", "95%"}, ""},
                            EveryoneRow{"김영희", {"3월 17일", "1", "75%"}, ""},
                            EveryoneRow{"박철수", {"아직 없음", "0", "아직 없음"}, ""}));

    // The report lies beside the log that was shown, the second player's, not beside the first one
    // in the list.
    const std::string html = read_bytes(dir_ / "players" / "2" / "kestro_67_boramnip_report.html");
    const std::size_t list = html.find("\"everyone\": [");
    ASSERT_NE(list, std::string::npos);
    // The name of the player shown also belongs to the report's own data, so the search for names
    // starts at the list.
    const std::string lines = html.substr(list);
    const std::size_t a = lines.find(quoted("처음 하신 분"));
    const std::size_t b = lines.find(quoted("김영희"));
    const std::size_t c = lines.find(quoted("박철수"));
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Each slice runs from one name to the next, so a figure found in it belongs to that player.
    // This relies on the order checked just above.
    EXPECT_TRUE(has(lines.substr(a, b - a), "\"thisWeek\": 3, \"latestShare\": \"95%\""));
    EXPECT_TRUE(has(lines.substr(b, c - b), "\"thisWeek\": 1, \"latestShare\": \"75%\""));
    EXPECT_TRUE(has(lines.substr(c), "\"lastDay\": null, \"thisWeek\": 0"));
    EXPECT_FALSE(has(read_bytes(first), "everyone")) << "the logs are only read";

    // Writes over the report from the call before, so the list must be gone from the same file,
    // not merely absent from a new one.
    read_records_shown(second, on(2025, 3, 18), "김영희");
    EXPECT_FALSE(has(read_bytes(dir_ / "players" / "2" / "kestro_67_boramnip_report.html"),
                     "\"everyone\": ["))
        << "no table without the list";
    EXPECT_THAT(read_records_shown(second, on(2025, 3, 18), "김영희").everyone,
                ::testing::IsEmpty());

    // A file that is no log of this game: what the reader says, no cells.
    const EveryoneRow other =
        everyone_row({"이순자", read_records("a,b\r\n1,2\r\n", on(2025, 3, 18))});
    EXPECT_EQ(other.message, records_text::NOT_A_LOG);
    EXPECT_THAT(other.cells, ::testing::IsEmpty());
}

TEST_F(RecordsReportTest, OpeningAgainReplacesTheReport) {
    const fs::path log = dir_ / "kestro_67_boramnip_sessions.csv";
    // No log exists yet, so this first call leaves a report without sessions. The second must
    // replace it, or the page would lack the seven sessions copied in between.
    open_desktop_records(log, on(2025, 3, 18));
    fs::copy_file(kFixture, log);
    const DesktopRecords again = open_desktop_records(log, on(2025, 3, 18));
    ASSERT_TRUE(again.report);
    EXPECT_NE(read_bytes(*again.report).find("\"sessions\": 7"), std::string::npos);
}

TEST_F(RecordsReportTest, NoLogYetStillGivesAReport) {
    const DesktopRecords records = open_desktop_records(dir_ / "missing.csv", on(2025, 3, 18));
    EXPECT_FALSE(fs::exists(dir_ / "missing.csv"));
    EXPECT_EQ(records.sentence, records_text::NO_RECORDS);
    EXPECT_TRUE(records.report);
}

TEST_F(RecordsReportTest, AReportThatCannotBeWrittenIsSaidSoAndLeavesNoTrace) {
    // The log is called log.csv here, yet this folder still blocks the report: the report's name
    // is fixed and doesn't follow the log's.
    fs::create_directories(dir_ / "kestro_67_boramnip_report.html" / "in_the_way");
    const DesktopRecords records = open_desktop_records(dir_ / "log.csv", on(2025, 3, 18));
    EXPECT_FALSE(records.report);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // The folder in the way is the sole entry left, so neither a log nor a half-written report was
    // made.
    EXPECT_EQ(names, std::vector<std::string>{"kestro_67_boramnip_report.html"})
        << "no temporary file left";
}

#ifndef _WIN32
// The report is written as the log is: what another program put in the
// report's place, or at the name its temporary file once had, is never
// followed; a link in the report's place is replaced by the report.
TEST_F(RecordsReportTest, LinksAtTheReportOrItsOldTemporaryNameAreNotFollowed) {
    const fs::path log = dir_ / "kestro_67_boramnip_sessions.csv";
    fs::copy_file(kFixture, log);
    const fs::path report = dir_ / "kestro_67_boramnip_report.html";
    const std::string foreign = "someone else's file\n";
    // Both links lead to this file, so writing through either of them would change its bytes.
    relko::testing::write_bytes(dir_ / "foreign.txt", foreign);
    fs::create_symlink(dir_ / "foreign.txt", report);
    fs::create_symlink(dir_ / "foreign.txt", dir_ / "kestro_67_boramnip_report.html.tmp");

    const DesktopRecords records = open_desktop_records(log, on(2025, 3, 18));
    ASSERT_TRUE(records.report);
    EXPECT_EQ(read_bytes(dir_ / "foreign.txt"), foreign);
    // is_symlink looks at the entry itself and not at its target, so this shows that the link was
    // replaced by a real file.
    EXPECT_FALSE(fs::is_symlink(report));
    EXPECT_NE(read_bytes(report).find("\"sessions\": 7"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(dir_ / "kestro_67_boramnip_report.html.tmp")) << "left alone";
}

// A link in the log's place is a log without sessions: nothing is read
// through it (a FIFO or a folder: the records screen's tests).
TEST_F(RecordsReportTest, ALinkInTheLogsPlaceIsReadAsNoSessions) {
    const fs::path log = dir_ / "kestro_67_boramnip_sessions.csv";
    fs::create_symlink(kFixture, log);
    // The link leads to a log with seven sessions, so having no records can only mean that it
    // wasn't followed.
    EXPECT_EQ(open_desktop_records(log, on(2025, 3, 18)).sentence, records_text::NO_RECORDS);
}
#endif

TEST(RecordsReportHtmlTest, DataCannotCloseTheScript) {
    // An HTML parser ends a script at the first closing tag, even inside a JSON string. Writing
    // the slash as "\/" hides the tag from it, while JSON reads both spellings as the same text.
    // The opening tag needs no change.
    const std::string html = records_report_html("{\"x\": \"</script><script>alert(1)\"}");
    EXPECT_EQ(html.find("</script><script>alert"), std::string::npos);
    EXPECT_NE(html.find("<\\/script><script>alert"), std::string::npos);
}

}  // namespace
}  // namespace boramnip

#include "log_test_support.h"
#include "records/records_report.h"
#include "records/records_texts.h"
#include "records/records_view.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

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

relko::LogDay on(int y, unsigned m, unsigned d) {
    return sys_days(year_month_day{year(y), month(m), day(d)});
}

const fs::path kFixture = fs::path(BORAMNIP_TEST_DATA) / "records_fixture.csv";

std::string row(const std::string& key, const std::string& started, int right, int wrong) {
    return key + ",stopped," + started + "," + started + ",60,ko,0," + std::to_string(right) + "," +
           std::to_string(wrong) + ",0,0," + std::to_string(right) + "\r\n";
}

TEST(RecordsViewTest, TheSentenceSaysTheWeekAndTheLatestResult) {
    const std::string me = "kestro_67_boramnip";
    struct Case {
        std::string name;
        std::string csv;
        std::string sentence;
    };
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

TEST(RecordsViewTest, BarsAreTheLastTenSharesOldestFirst) {
    std::string csv = kSessionLogHeader;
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
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_EQ(bars_of.front().label, "3/13");
    EXPECT_EQ(bars_of.back().label, "3/18");
    EXPECT_EQ(bars.front(), 3.0 / 10.0);
    EXPECT_EQ(bars[7], 1.0);
    EXPECT_EQ(bars[8], 11.0 / 21.0);
    EXPECT_EQ(bars.back(), std::nullopt);
}

TEST(RecordsViewTest, ViewJsonHasTheChartsTableAndCaution) {
    const std::string json = records_view_json(read_records(read_bytes(kFixture), on(2025, 3, 18)));
    for (const char* piece : {"\"kind\": \"sessionLog\"", "\"asOf\": ", "\"shareChart\": ",
                              "\"minutesChart\": ", "\"table\": [{\"date\": \"2025-03-18 10:00\"",
                              "\"minutes\": \"20\"", "\"label\": \"3/18\", \"minutes\": 20}]"}) {
        EXPECT_NE(json.find(piece), std::string::npos) << piece << "\n" << json;
    }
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
    EXPECT_EQ(page, full.substr(0, summary) + "}");
    EXPECT_NE(page.find("\"largestFileBytes\": " + std::to_string(RECORDS_LARGEST_FILE_MB << 20)),
              std::string::npos);
    EXPECT_NE(page.find(" " + std::to_string(RECORDS_LARGEST_FILE_MB) + "MB"), std::string::npos)
        << "the refusal names the limit";
}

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
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
        << "no temporary file left";

    const std::string html = read_bytes(*records.report);
    EXPECT_EQ(html.rfind("<!doctype html>", 0), 0u);
    // Nothing from outside: no linked script, style, picture or font.
    EXPECT_FALSE(std::regex_search(html, std::regex(R"((src|href)\s*=)", std::regex::icase)));
    EXPECT_FALSE(
        std::regex_search(html, std::regex(R"(@import|url\(|https?://(?!www\.w3\.org/2000/svg))")));
    EXPECT_NE(html.find("BoramnipRecords.render("), std::string::npos);
    EXPECT_NE(html.find(".records-sentence"), std::string::npos) << "the styles are inside";
    // The data is inside, and nothing in it closes the script early.
    EXPECT_NE(html.find("\"sessions\": 7"), std::string::npos);
    const std::size_t data = html.find("BoramnipRecords.render(document");
    EXPECT_EQ(html.find("</script>", data), html.rfind("</script>"));
}

TEST_F(RecordsReportTest, OpeningAgainReplacesTheReport) {
    const fs::path log = dir_ / "kestro_67_boramnip_sessions.csv";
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
    fs::create_directories(dir_ / "kestro_67_boramnip_report.html" / "in_the_way");
    const DesktopRecords records = open_desktop_records(dir_ / "log.csv", on(2025, 3, 18));
    EXPECT_FALSE(records.report);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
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
    relko::testing::write_bytes(dir_ / "foreign.txt", foreign);
    fs::create_symlink(dir_ / "foreign.txt", report);
    fs::create_symlink(dir_ / "foreign.txt", dir_ / "kestro_67_boramnip_report.html.tmp");

    const DesktopRecords records = open_desktop_records(log, on(2025, 3, 18));
    ASSERT_TRUE(records.report);
    EXPECT_EQ(read_bytes(dir_ / "foreign.txt"), foreign);
    EXPECT_FALSE(fs::is_symlink(report));
    EXPECT_NE(read_bytes(report).find("\"sessions\": 7"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(dir_ / "kestro_67_boramnip_report.html.tmp")) << "left alone";
}

// A link in the log's place is a log without sessions: nothing is read
// through it (a FIFO or a folder: the records screen's tests).
TEST_F(RecordsReportTest, ALinkInTheLogsPlaceIsReadAsNoSessions) {
    const fs::path log = dir_ / "kestro_67_boramnip_sessions.csv";
    fs::create_symlink(kFixture, log);
    EXPECT_EQ(open_desktop_records(log, on(2025, 3, 18)).sentence, records_text::NO_RECORDS);
}
#endif

TEST(RecordsReportHtmlTest, DataCannotCloseTheScript) {
    const std::string html = records_report_html("{\"x\": \"</script><script>alert(1)\"}");
    EXPECT_EQ(html.find("</script><script>alert"), std::string::npos);
    EXPECT_NE(html.find("<\\/script><script>alert"), std::string::npos);
}

}  // namespace
}  // namespace boramnip

// The browser build's session store over a stand-in for the page's storage:
// which records the logger's sessions become (one id per session, its
// journal numbered, its row once), that a row is never refused (the page
// keeps it until it is stored), and the earlier log carried over with the
// sessions its journals stand for.
#include "platform/page_store.h"
#include "shared/log_file_io.h"
#include "shared/session_log_schema.h"
#include "shared/shared_session_logger.h"
#include "temp_dir.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boramnip {
namespace {

using relko::testing::local;
using relko::testing::TempDir;
using relko::testing::TestClock;

constexpr std::string_view kGame = "kestro_67_boramnip";

// What the page was handed, in order.
struct Put {
    std::string log;
    std::string kind;  // "journal" or "row"
    std::string session;
    std::uint64_t seq = 0;
    std::string rows;
    bool operator==(const Put&) const = default;
};

class FakePageLog : public PageLogStorage {
  public:
    std::string open_error;
    bool keeps_log = true;
    std::optional<std::string> earlier_dir;
    std::size_t left_sessions = 0;

    std::vector<Put> puts;
    std::vector<std::vector<CarriedRow>> carried;
    int recover_calls = 0;

    std::vector<std::string> opened;

    std::string open(std::string_view log, std::string_view header) override {
        EXPECT_EQ(header, relko::kSessionLogHeader);
        opened.emplace_back(log);
        return open_error;
    }
    std::string new_session() override {
        return keeps_log ? "s" + std::to_string(++sessions_) : std::string();
    }
    void put_journal(std::string_view log, const std::string& session, std::uint64_t seq,
                     std::string_view rows) override {
        puts.push_back({std::string(log), "journal", session, seq, std::string(rows)});
    }
    void put_row(std::string_view log, const std::string& session, std::string_view header,
                 std::string_view rows) override {
        EXPECT_EQ(header, relko::kSessionLogHeader);
        puts.push_back({std::string(log), "row", session, 0, std::string(rows)});
    }
    std::size_t recover(std::string_view header) override {
        EXPECT_EQ(header, relko::kSessionLogHeader);
        ++recover_calls;
        return left_sessions;
    }
    std::optional<std::string> earlier_log_dir() override { return earlier_dir; }
    void carry_over(std::string_view log, std::string_view header,
                    const std::vector<CarriedRow>& rows) override {
        EXPECT_EQ(header, relko::kSessionLogHeader);
        EXPECT_EQ(log, kFirstPlayerLog) << "the earlier log was the first player's";
        carried.push_back(rows);
    }

  private:
    int sessions_ = 0;
};

class PageStoreTest : public ::testing::Test {
  protected:
    TestClock clock{local(2025, 3, 14, 10, 0, 0)};
    FakePageLog page;

    std::unique_ptr<relko::SessionLogger> logger(std::string log = std::string(kFirstPlayerLog)) {
        return std::make_unique<relko::SessionLogger>(
            std::string(kGame),
            std::make_unique<PageStore>(std::string(kGame), page, std::move(log)), clock.shared());
    }
};

std::string row_of(std::string_view status, std::string_view start, std::string_view end,
                   int seconds, int right, int wrong) {
    return std::string(kGame) + "," + std::string(status) + "," + std::string(start) + "," +
           std::string(end) + "," + std::to_string(seconds) + ",ko,0," + std::to_string(right) +
           "," + std::to_string(wrong) + ",0,0," + std::to_string(right) + "\r\n";
}

TEST_F(PageStoreTest, EachSessionIsAJournalNumberedByCheckpointThenItsRowOnce) {
    auto log = logger();
    log->start();
    clock.pass(std::chrono::seconds(10));
    log->increment(relko::SessionCounter::correct_actions);
    log->set_counter(relko::SessionCounter::score, 1);
    log->checkpoint();
    clock.pass(std::chrono::seconds(5));
    log->finish("completed");
    log->start();
    clock.pass(std::chrono::seconds(3));
    log->finish("stopped");

    const std::string start = "2025-03-14T10:00:00";
    const std::vector<Put> expected{
        {"", "journal", "s1", 0, row_of("stopped", start, start, 0, 0, 0)},
        {"", "journal", "s1", 1, row_of("stopped", start, "2025-03-14T10:00:10", 10, 1, 0)},
        {"", "row", "s1", 0, row_of("completed", start, "2025-03-14T10:00:15", 15, 1, 0)},
        {"", "journal", "s2", 0,
         row_of("stopped", "2025-03-14T10:00:15", "2025-03-14T10:00:15", 0, 0, 0)},
        {"", "row", "s2", 0,
         row_of("stopped", "2025-03-14T10:00:15", "2025-03-14T10:00:18", 3, 0, 0)},
    };
    EXPECT_EQ(page.puts, expected);
    EXPECT_FALSE(log->has_unwritten_rows()) << "the page keeps what it could not store yet";
    EXPECT_EQ(log->disk_changes(), expected.size() + 0u);
    EXPECT_EQ(page.recover_calls, 1) << "once per logger, before the first session";
}

// A storage that cannot open (or a browser without one): the game plays,
// each row is still handed over (the page tries to open again then), and
// nothing is held back in the logger to be handed over twice.
TEST_F(PageStoreTest, AStorageThatCannotOpenStillTakesEveryRow) {
    page.open_error = "no IndexedDB";
    auto log = logger();
    EXPECT_THROW(log->start(), relko::SessionLogError);
    log->begin();  // as the game's recorder goes on
    log->checkpoint();
    log->finish("stopped");
    ASSERT_EQ(page.puts.size(), 2u);
    EXPECT_EQ(page.puts[0].kind, "journal");
    EXPECT_EQ(page.puts[1].kind, "row");
    EXPECT_EQ(page.puts[0].session, page.puts[1].session);
    EXPECT_FALSE(log->has_unwritten_rows());
    EXPECT_NO_THROW(log->flush());
    EXPECT_EQ(page.puts.size(), 2u) << "nothing handed twice";
}

TEST_F(PageStoreTest, APageThatKeepsNoLogIsHandedNothing) {
    page.keeps_log = false;
    auto log = logger();
    log->start();
    log->checkpoint();
    EXPECT_NO_THROW(log->finish("stopped"));
    EXPECT_TRUE(page.puts.empty());
}

TEST(CarriedRowsTest, EveryRowOnceWithAnIdOfItsOwnText) {
    const std::string header(relko::kSessionLogHeader);
    const std::string a = row_of("stopped", "2025-03-14T10:00:00", "2025-03-14T10:01:00", 60, 1, 0);
    const std::string b =
        row_of("completed", "2025-03-15T10:00:00", "2025-03-15T10:30:00", 1800, 90, 10);
    const std::string cut = a.substr(0, 30);

    const std::vector<CarriedRow> rows = carried_rows(header + a + "\r\n" + b + a + cut);
    ASSERT_EQ(rows.size(), 4u) << "the header and the blank line left out";
    EXPECT_EQ(rows[0].text, a);
    EXPECT_EQ(rows[1].text, b);
    EXPECT_EQ(rows[2].text, a);
    EXPECT_EQ(rows[3].text, cut + "\r\n") << "a line cut off gets its line end";
    EXPECT_NE(rows[0].session, rows[2].session) << "the same text twice: two rows";
    EXPECT_NE(rows[0].session, rows[1].session);
    // The same ids on every try, whatever else the log holds.
    EXPECT_EQ(carried_rows(a + a)[1].session, rows[2].session);
    EXPECT_EQ(carried_rows(b)[0].session, rows[1].session);
    for (const CarriedRow& row : rows) {
        EXPECT_TRUE(row.session.starts_with("earlier-")) << row.session;
    }
    // A log without its header: its first line is a row.
    EXPECT_EQ(carried_rows(b + a).size(), 2u);
    EXPECT_TRUE(carried_rows("").empty());
    EXPECT_TRUE(carried_rows(header).empty());
}

// The earlier page kept the folder of the desktop's files: its log and the
// journal of a session a closed tab left. Both come over, the left session
// as its "stopped" row, and the copy of the folder is all that is changed.
TEST_F(PageStoreTest, TheEarlierLogComesOverWithTheSessionsItsJournalsStandFor) {
    TempDir dir("page-store-earlier");
    {
        relko::SessionLogger earlier(std::string(kGame), dir.path(), std::nullopt, clock.shared());
        earlier.start();
        clock.pass(std::chrono::seconds(60));
        earlier.finish("completed");
        earlier.start();
        clock.pass(std::chrono::seconds(20));
        earlier.increment(relko::SessionCounter::wrong_actions);
        earlier.checkpoint();
        // The tab closes: the journal stays.
    }
    page.earlier_dir = dir.path().string();
    page.left_sessions = 2;
    auto log = logger();
    EXPECT_EQ(log->recover(), 2u) << "the sessions other tabs left, as the page counts them";
    ASSERT_EQ(page.carried.size(), 1u);
    const std::vector<CarriedRow>& rows = page.carried[0];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text,
              row_of("completed", "2025-03-14T10:00:00", "2025-03-14T10:01:00", 60, 0, 0));
    EXPECT_EQ(rows[1].text,
              row_of("stopped", "2025-03-14T10:01:00", "2025-03-14T10:01:20", 20, 0, 1));
    EXPECT_EQ(page.recover_calls, 1);

    // Tried again (the page could not carry it over, or another tab did
    // at the same time): the same rows under the same ids.
    page.carried.clear();
    logger()->recover();
    ASSERT_EQ(page.carried.size(), 1u);
    EXPECT_EQ(page.carried[0], rows);
}

// Two players' logs in one page: each store hands every record under its
// own log's name, and only the first player's takes the earlier log over.
TEST_F(PageStoreTest, EachLogsRecordsGoUnderItsOwnName) {
    TempDir dir("page-store-two-logs");
    {
        relko::SessionLogger earlier(std::string(kGame), dir.path(), std::nullopt, clock.shared());
        earlier.start();
        earlier.finish("completed");
    }
    page.earlier_dir = dir.path().string();
    const std::string second = std::string(kGame) + "_players/2";
    auto first_log = logger();
    auto second_log = logger(second);
    second_log->recover();
    EXPECT_TRUE(page.carried.empty()) << "the earlier log is not the second player's";
    first_log->recover();
    EXPECT_EQ(page.carried.size(), 1u);

    first_log->start();
    second_log->start();
    second_log->finish("stopped");
    first_log->finish("completed");
    EXPECT_EQ(page.opened, (std::vector<std::string>{"", second}));
    ASSERT_EQ(page.puts.size(), 4u);
    std::map<std::string, std::string> log_of_session;
    for (const Put& put : page.puts) {
        const auto [it, added] = log_of_session.emplace(put.session, put.log);
        EXPECT_EQ(it->second, put.log) << "a session's records all in one log";
    }
    EXPECT_EQ(log_of_session, (std::map<std::string, std::string>{{"s1", ""}, {"s2", second}}));
}

TEST_F(PageStoreTest, NoEarlierLogNothingCarried) {
    logger()->recover();
    EXPECT_TRUE(page.carried.empty());
    EXPECT_EQ(page.recover_calls, 1);
}

}  // namespace
}  // namespace boramnip

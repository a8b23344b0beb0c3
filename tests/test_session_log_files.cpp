// The log folder is shared by the family's games and, on a shared computer,
// by other accounts: whatever stands in the log's place (a link, a FIFO, a
// folder, a read-only file, a file cut mid-line), the logger touches no
// other file, never hangs, and its rows land whole, in the log or in the
// fallback folder. Four programs creating one log at once lose nothing.

#include "shared/shared_session_logger.h"

#include "log_test_support.h"
#include "programs_at_once.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using relko::SessionCounter;
using relko::SessionLogError;
using relko::SessionLogger;
using relko::testing::crlf_lines;
using relko::testing::kSessionLogHeader;
using relko::testing::read_bytes;
using relko::testing::TinyFs;
using relko::testing::write_bytes;

constexpr const char* kForeign = "someone else's file\n";

bool is_row(const std::string& line) {
    static const std::regex row(
        "g,stopped,\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:"
        "\\d\\d,\\d+,ko,0,\\d+,0,0,0,0");
    return std::regex_match(line, row);
}

class LogFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = root_ / "logs";
        fallback_ = root_ / "fallback";
        fs::create_directories(dir_);
        write_bytes(root_ / "foreign.txt", kForeign);
        // A hang shows as a failure, not as a test that never ends. Five
        // minutes: a test of many flushed writes on a machine whose disk is
        // busy with others' writes takes far longer than on a quiet one.
        alarm(300);
    }
    void TearDown() override {
        alarm(0);
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
    }

    // One session of `right` right answers.
    static void play(SessionLogger& logger, int right) {
        logger.start();
        logger.increment(SessionCounter::correct_actions, right);
        logger.checkpoint();
        logger.finish("stopped");
    }

    fs::path log() const { return dir_ / "g_sessions.csv"; }

    relko::testing::TempDir temp_{"log_files"};
    const fs::path& root_ = temp_.path();
    fs::path dir_;
    fs::path fallback_;
};

// What may stand in the log's place, set up before the game writes.
struct Obstacle {
    const char* name;
    std::function<void(const fs::path& log, const fs::path& root)> make;
};

TEST_F(LogFilesTest, AnythingButARegularFileSendsTheRowsToTheFallback) {
    const Obstacle obstacles[] = {
        {"a link to another file",
         [](const fs::path& log, const fs::path& root) {
             fs::create_symlink(root / "foreign.txt", log);
         }},
        {"a dangling link",
         [](const fs::path& log, const fs::path& root) {
             fs::create_symlink(root / "not_there.csv", log);
         }},
        {"a FIFO",
         [](const fs::path& log, const fs::path&) { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); }},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        fs::remove_all(dir_);
        fs::remove_all(fallback_);
        fs::create_directories(dir_);
        obstacle.make(log(), root_);
        const auto before = fs::symlink_status(log()).type();

        // Without a fallback the row waits; nothing is written anywhere.
        SessionLogger alone("g", dir_);
        alone.start();
        EXPECT_THROW(alone.finish("stopped"), SessionLogError);
        EXPECT_TRUE(alone.has_unwritten_rows());

        SessionLogger logger("g", dir_, fallback_);
        play(logger, 3);
        EXPECT_TRUE(logger.last_rows_went_elsewhere());
        EXPECT_EQ(logger.last_written_file(), fallback_ / "g_sessions.csv");
        const auto lines = crlf_lines(read_bytes(fallback_ / "g_sessions.csv"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0] + "\r\n", kSessionLogHeader);
        EXPECT_TRUE(is_row(lines[1])) << lines[1];

        EXPECT_EQ(read_bytes(root_ / "foreign.txt"), kForeign) << "a foreign file was touched";
        EXPECT_FALSE(fs::exists(root_ / "not_there.csv")) << "a file made through a link";
        EXPECT_EQ(fs::symlink_status(log()).type(), before) << "the thing in the log's place";
    }
}

TEST_F(LogFilesTest, AReadOnlyLogIsLeftAsItIs) {
    // Root writes to a file whatever its mode: a read-only file system then.
    TinyFs tiny(dir_, "64k");
    write_bytes(log(), kSessionLogHeader);
    if (tiny.mounted()) {
        ASSERT_TRUE(tiny.set_read_only(true));
    } else {
        fs::permissions(log(), fs::perms::owner_read | fs::perms::group_read);
        if (geteuid() == 0) {
            GTEST_SKIP() << "root without a mount writes to any file";
        }
    }
    SessionLogger logger("g", dir_, fallback_);
    play(logger, 2);
    EXPECT_TRUE(logger.last_rows_went_elsewhere());
    EXPECT_EQ(read_bytes(log()), kSessionLogHeader);
    EXPECT_EQ(crlf_lines(read_bytes(fallback_ / "g_sessions.csv")).size(), 2u);
}

TEST_F(LogFilesTest, ALogCutMidLineGetsALineEndBeforeTheNextRow) {
    const std::string cut = kSessionLogHeader + "g,stopped,2025-03-14T10:00:00,2025-03";
    write_bytes(log(), cut);
    SessionLogger logger("g", dir_, fallback_);
    play(logger, 1);
    EXPECT_FALSE(logger.last_rows_went_elsewhere());
    const std::string text = read_bytes(log());
    ASSERT_EQ(text.compare(0, cut.size(), cut), 0);
    const auto lines = crlf_lines(text.substr(cut.size() + 2));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(is_row(lines[0])) << lines[0];
    EXPECT_EQ(text.substr(cut.size(), 2), "\r\n");
}

// The log's folder turns read-only during a game (a disk remounted after an
// error): the journal moves to the fallback with the rows, and the journal
// stuck in the old folder never comes back as a second row, whether the
// game finishes or is killed.
TEST_F(LogFilesTest, AFolderTurnedReadOnlyMidGameLeavesNoSecondRow) {
    TinyFs tiny(dir_, "64k");
    if (!tiny.mounted()) {
        GTEST_SKIP() << "needs a file system it can make read-only (root)";
    }
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "killed");
        fs::remove_all(fallback_);
        write_bytes(log(), kSessionLogHeader);
        {
            SessionLogger logger("g", dir_, fallback_);
            logger.start();
            logger.increment(SessionCounter::correct_actions, 2);
            logger.checkpoint();
            ASSERT_TRUE(tiny.set_read_only(true));
            logger.increment(SessionCounter::correct_actions);
            logger.checkpoint();
            if (finished) {
                logger.finish("stopped");
                EXPECT_TRUE(logger.last_rows_went_elsewhere());
            }
        }
        ASSERT_TRUE(tiny.set_read_only(false));
        SessionLogger next("g", dir_, fallback_);
        EXPECT_EQ(next.recover(), finished ? 0u : 1u);
        EXPECT_EQ(read_bytes(log()), kSessionLogHeader) << "a second row in the log's folder";
        const auto lines = crlf_lines(read_bytes(fallback_ / "g_sessions.csv"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[1].find(",ko,0,3,0,"), std::string::npos) << lines[1];
        EXPECT_EQ(next.recover(), 0u);
        for (const fs::path& dir : {dir_, fallback_}) {
            for (const auto& entry : fs::directory_iterator(dir)) {
                EXPECT_EQ(entry.path().filename(), "g_sessions.csv") << "left behind";
            }
        }
        fs::remove(log());
    }
}

// A session left open where the log cannot be written (a folder in its
// place) lands in the fallback at the next start, once.
TEST_F(LogFilesTest, ALeftSessionWhoseLogCannotBeWrittenLandsInTheFallbackOnce) {
    fs::create_directory(log());
    {
        SessionLogger killed("g", dir_, fallback_);
        killed.start();
        killed.increment(SessionCounter::correct_actions, 4);
        killed.checkpoint();
    }
    SessionLogger next("g", dir_, fallback_);
    EXPECT_EQ(next.recover(), 1u);
    EXPECT_EQ(next.recover(), 0u);
    EXPECT_EQ(SessionLogger("g", dir_, fallback_).recover(), 0u);
    const auto lines = crlf_lines(read_bytes(fallback_ / "g_sessions.csv"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(",ko,0,4,0,"), std::string::npos) << lines[1];
    for (const fs::path& dir : {dir_, fallback_}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_TRUE(entry.path().filename() == "g_sessions.csv") << entry.path();
        }
    }
}

// Four programs of the family make the log at the same moment, round after
// round: the header first and once, every row whole on a line of its own,
// none lost, and nothing left beside the log.
TEST_F(LogFilesTest, FourProgramsCreatingTheLogAtOnce) {
    constexpr int kRounds = 60;
    constexpr int kPrograms = 4;
    constexpr int kRowsEach = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path dir = root_ / ("round" + std::to_string(round));
        const std::vector<int> statuses = run_programs_at_once(kPrograms, [&](int p) {
            SessionLogger logger("g", dir);
            for (int i = 0; i < kRowsEach; ++i) {
                play(logger, p * 10 + i + 1);
            }
            return 0;
        });
        EXPECT_EQ(statuses, std::vector<int>(kPrograms, 0));

        const std::string text = read_bytes(dir / "g_sessions.csv");
        const auto lines = crlf_lines(text);
        ASSERT_EQ(lines.size(), 1u + kPrograms * kRowsEach) << text;
        EXPECT_EQ(lines[0] + "\r\n", kSessionLogHeader) << "the header first";
        std::multiset<int> counts;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_TRUE(is_row(lines[i])) << "line " << i << ": " << lines[i];
            counts.insert(std::stoi(lines[i].substr(lines[i].rfind(",ko,0,") + 6)));
        }
        std::multiset<int> expected;
        for (int p = 0; p < kPrograms; ++p) {
            for (int i = 0; i < kRowsEach; ++i) {
                expected.insert(p * 10 + i + 1);
            }
        }
        EXPECT_EQ(counts, expected) << "a row lost or doubled";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"g_sessions.csv"});
    }
    EXPECT_EQ(read_bytes(root_ / "foreign.txt"), kForeign);
}

}  // namespace

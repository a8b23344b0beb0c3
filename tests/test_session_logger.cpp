#include "shared_session_logger.h"

#include "log_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using relko::SessionLogError;
using relko::SessionLogger;
using relko::testing::kSessionLogHeader;
using relko::testing::read_bytes;
#ifndef _WIN32
using relko::testing::FileSizeLimit;
#endif
using namespace std::chrono_literals;

namespace {

// A local wall-clock time, so that the expected stamps hold in any time zone.
SessionLogger::Clock::time_point local(int year, int month, int day, int hour, int minute,
                                       int second, std::chrono::milliseconds extra = 0ms) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return SessionLogger::Clock::from_time_t(std::mktime(&tm)) + extra;
}

void write_bytes(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class SessionLoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() /
                ("session_logger_" + std::to_string(rd()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_);
        dir_ = root_ / "logs";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    SessionLogger make_logger(const std::string& key = "kestro_67_boramnip") {
        SessionLogger logger(key, dir_);
        logger.now = [this] { return clock_; };
        return logger;
    }

    // One finished session with the given counters, ending `length` after `begin`.
    void play(SessionLogger& logger, SessionLogger::Clock::time_point begin,
              SessionLogger::Clock::duration length, int right, int wrong,
              const std::string& status) {
        clock_ = begin;
        logger.start("ko");
        logger.increment("correct_actions", right);
        logger.increment("wrong_actions", wrong);
        logger.set_metric("score", right);
        clock_ = begin + length;
        logger.finish(status);
    }

    fs::path root_;
    fs::path dir_;
    SessionLogger::Clock::time_point clock_ = local(2025, 3, 14, 10, 0, 0);
};

TEST_F(SessionLoggerTest, TwoSessionsMatchTheGoldenFileByteForByte) {
    SessionLogger logger = make_logger();
    play(logger, local(2025, 3, 14, 10, 2, 7), 29min + 38s, 87, 13, "completed");
    // Across midnight; the 0.75 s left over is dropped from the duration.
    play(logger, local(2025, 3, 14, 23, 59, 30, 500ms), 4min + 59s + 750ms, 3, 2, "stopped");

    EXPECT_EQ(logger.log_file(), dir_ / "kestro_67_boramnip_sessions.csv");
    EXPECT_EQ(read_bytes(logger.log_file()),
              read_bytes(fs::path(BORAMNIP_TEST_DATA) / "session_log_two_sessions.csv"));
}

TEST_F(SessionLoggerTest, QuotesOnlyFieldsThatNeedIt) {
    struct Case {
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"stopped", "stopped"},
        {"한국어", "한국어"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        fs::remove_all(dir_);
        SessionLogger logger = make_logger("g");
        logger.start();
        logger.set_metadata("language", c.value);
        logger.finish(c.value);
        EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + "g," + c.written +
                                                     ",2025-03-14T10:00:00,2025-03-14T10:00:00,0," +
                                                     c.written + ",0,0,0,0,0,0\r\n");
    }

    // The game key goes through the same quoting (a key a file name can
    // carry everywhere: Windows refuses a quote in a file name).
    fs::remove_all(dir_);
    SessionLogger logger = make_logger("odd,key");
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()),
              kSessionLogHeader +
                  "\"odd,key\",stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,"
                  "0,0,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, OneRowPerStartedSession) {
    SessionLogger logger = make_logger();
    logger.increment("correct_actions");
    logger.finish("stopped");
    EXPECT_FALSE(fs::exists(dir_)) << "finish without start must not touch the disk";

    logger.start();
    logger.finish("completed");
    logger.finish("stopped");
    logger.flush();
    EXPECT_EQ(read_bytes(logger.log_file()),
              kSessionLogHeader +
                  "kestro_67_boramnip,completed,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,"
                  "0,0,0,0,0,0\r\n");
    EXPECT_FALSE(logger.active);
    EXPECT_TRUE(logger.metrics.empty());
    EXPECT_FALSE(logger.has_unwritten_rows());
}

TEST_F(SessionLoggerTest, HeaderOnlyWhenFinishCreatesTheFile) {
    SessionLogger logger = make_logger();
    const std::string row =
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n";

    fs::create_directories(dir_);
    write_bytes(logger.log_file(), "");
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()), row) << "an existing empty file gets no header";

    fs::remove(logger.log_file());
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row)
        << "a deleted file starts over";
}

TEST_F(SessionLoggerTest, DurationIsTruncatedTowardZero) {
    struct Case {
        SessionLogger::Clock::time_point begin, end;
        std::string stamps_and_duration;
    };
    const Case cases[] = {
        {local(2025, 3, 14, 10, 0, 0, 900ms), local(2025, 3, 14, 10, 0, 2, 100ms),
         "2025-03-14T10:00:00,2025-03-14T10:00:02,1"},
        // The clock was set back during the session.
        {local(2025, 3, 14, 10, 0, 5), local(2025, 3, 14, 10, 0, 2, 500ms),
         "2025-03-14T10:00:05,2025-03-14T10:00:02,-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamps_and_duration);
        fs::remove_all(dir_);
        SessionLogger logger = make_logger("g");
        clock_ = c.begin;
        logger.start();
        clock_ = c.end;
        logger.finish("stopped");
        EXPECT_EQ(read_bytes(logger.log_file()),
                  kSessionLogHeader + "g,stopped," + c.stamps_and_duration + ",ko,0,0,0,0,0,0\r\n");
    }
}

TEST_F(SessionLoggerTest, OnlyTheTableColumnsAreWritten) {
    SessionLogger logger = make_logger("g");
    logger.start("ko");
    logger.increment("correct_actions", 2);
    logger.increment("bonus", 5);
    logger.set_metric("combo", 9);
    logger.metrics.erase("restarts");  // a missing counter is written as 0
    logger.set_metadata("theme", "dark");
    logger.set_metadata("language", "en");
    EXPECT_EQ(logger.metrics.at("bonus"), 5) << "extra counters are kept while the session runs";
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()),
              kSessionLogHeader +
                  "g,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,en,0,2,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, StartThatCannotCreateTheDirectoryChangesNothing) {
    write_bytes(root_ / "file", "x");
    SessionLogger logger("g", root_ / "file" / "sub");
    try {
        logger.start();
        FAIL() << "start should raise";
    } catch (const SessionLogError& e) {
        EXPECT_NE(std::string(e.what()).find((root_ / "file" / "sub").string()), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(logger.active);
    EXPECT_FALSE(logger.started_at);

    // An open session survives a failed start untouched.
    logger = make_logger("g");
    logger.start();
    logger.increment("correct_actions", 4);
    const auto started = logger.started_at;
    logger.log_dir = root_ / "file" / "sub";
    clock_ += 1min;
    EXPECT_THROW(logger.start(), SessionLogError);
    EXPECT_TRUE(logger.active);
    EXPECT_EQ(logger.started_at, started);
    EXPECT_EQ(logger.metrics.at("correct_actions"), 4);
}

TEST_F(SessionLoggerTest, FailedFinishKeepsTheSessionUntilItsRowIsWritten) {
    SessionLogger logger = make_logger("g");
    logger.start();
    logger.increment("correct_actions", 3);
    fs::remove_all(dir_);

    clock_ += 10s;
    try {
        logger.finish("completed");
        FAIL() << "finish should raise";
    } catch (const SessionLogError& e) {
        EXPECT_NE(std::string(e.what()).find(logger.log_file().string()), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(dir_)) << "finish must not re-create the directory";
    EXPECT_TRUE(logger.active);
    EXPECT_TRUE(logger.has_unwritten_rows());
    EXPECT_EQ(logger.metrics.at("correct_actions"), 3);

    fs::create_directories(dir_);
    clock_ += 5s;
    logger.finish("stopped");
    logger.finish("stopped");
    logger.flush();
    EXPECT_FALSE(logger.has_unwritten_rows());
    EXPECT_EQ(read_bytes(logger.log_file()),
              kSessionLogHeader +
                  "g,stopped,2025-03-14T10:00:00,2025-03-14T10:00:15,15,ko,0,3,0,0,0,0\r\n");
}

TEST_F(SessionLoggerTest, NewGameAfterFailedFinishKeepsTheOldRow) {
    SessionLogger logger = make_logger("g");
    logger.start();
    logger.increment("correct_actions", 5);
    clock_ += 1min;
    // A directory where the file should be: the folder exists, the file cannot be opened.
    fs::create_directories(logger.log_file());
    EXPECT_THROW(logger.finish("completed"), SessionLogError);

    clock_ += 1min;
    logger.start();
    EXPECT_TRUE(logger.has_unwritten_rows());
    logger.increment("wrong_actions", 2);
    EXPECT_THROW(logger.flush(), SessionLogError);

    fs::remove(logger.log_file());
    logger.flush();
    EXPECT_FALSE(logger.has_unwritten_rows()) << "only the new session is still open";
    EXPECT_TRUE(logger.active);
    clock_ += 30s;
    logger.finish("stopped");
    logger.flush();
    EXPECT_EQ(read_bytes(logger.log_file()),
              kSessionLogHeader +
                  "g,completed,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,5,0,0,0,0\r\n" +
                  "g,stopped,2025-03-14T10:02:00,2025-03-14T10:02:30,30,ko,0,0,2,0,0,0\r\n");
}

#ifndef _WIN32
TEST_F(SessionLoggerTest, ShortWriteLeavesNoHalfLine) {
    SessionLogger logger = make_logger("g");
    const std::string row =
        "g,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n";

    // A new file: the cut header must not stay behind, or the retry would omit it.
    logger.start();
    {
        FileSizeLimit limit(20);
        EXPECT_THROW(logger.finish("stopped"), SessionLogError);
    }
    EXPECT_FALSE(fs::exists(logger.log_file()));
    logger.flush();
    ASSERT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row);

    // An existing file goes back to its earlier size.
    logger.start();
    {
        FileSizeLimit limit(fs::file_size(logger.log_file()) + 10);
        EXPECT_THROW(logger.finish("stopped"), SessionLogError);
    }
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row);
    logger.flush();
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row + row);
}
#endif

TEST(DefaultSessionLogDir, IsAWritableFolderNamedSessionLogs) {
    const fs::path dir = relko::default_session_log_dir();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "session_logs");
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_FALSE(fs::exists(dir / ".write_probe"));
    EXPECT_EQ(SessionLogger("g").log_dir, dir);
}

}  // namespace

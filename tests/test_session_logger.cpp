/*
 * Runs the session logger against real files in a temporary folder and against a store in memory,
 * and compares what is written byte for byte. The usual path is start, counters and input notes,
 * checkpoint, then finish, which adds one row to the log. A journal beside the log holds the open
 * session and rows that could not be written, so that a later logger can recover them after a
 * kill. Time comes from a test clock shared with the logger, whose passing time and wall clock can
 * drift apart, so stamps and durations are exact.
 */
#include "shared/shared_session_logger.h"

#include "log_test_support.h"
#include "temp_dir.h"
#include "test_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using relko::SessionCounter;
using relko::SessionLogError;
using relko::SessionLogger;
using relko::testing::csv_rows;
using relko::testing::kSessionLogHeader;
using relko::testing::local;
using relko::testing::log_rows;
using relko::testing::read_bytes;
using relko::testing::TestClock;
#ifndef _WIN32
using relko::testing::FileSizeLimit;
#endif
using namespace std::chrono_literals;

namespace {

// Every test gets its own temporary folder and a clock that moves only when the test moves it.
class SessionLoggerTest : public ::testing::Test {
  protected:
    // The log folder is named but not made, because making it is the logger's task at start; a
    // test can thus check that nothing touched the disk.
    void SetUp() override { dir_ = root_ / "logs"; }

    // No fallback folder is given, so a folder that cannot be used shows up as an error and not as
    // rows written elsewhere.
    SessionLogger make_logger(const std::string& key = "kestro_67_boramnip") {
        return SessionLogger(key, dir_, std::nullopt, clock_.shared());
    }

    // One finished session with the given answers spread evenly over it,
    // each counted as the game counts it (the player's input too), ending
    // `length` after `begin`.
    void play(SessionLogger& logger, relko::LocalTime begin, std::chrono::milliseconds length,
              int right, int wrong, const std::string& status) {
        // The clock is set before start, because start reads the begin stamp from it.
        clock_.set(begin);
        logger.start("ko");
        const int answers = right + wrong;
        for (int i = 0; i < answers; ++i) {
            // Dividing by answers + 1 leaves a gap after the last answer too. With 100 answers in
            // 1778 s an answer comes about every 17.6 s, far below the five minutes at which a
            // pause stops counting, so the full length ends up in the duration.
            clock_.pass_until(begin + length * (i + 1) / (answers + 1));
            // The right answers come first, so the score set below climbs to the number of right
            // answers and stays there through the wrong ones.
            logger.increment(i < right ? SessionCounter::correct_actions
                                       : SessionCounter::wrong_actions);
            logger.set_counter(SessionCounter::score, std::min(i + 1, right));
            logger.note_input();
        }
        clock_.pass_until(begin + length);
        logger.finish(status);
    }

    // The order of these members matters: root_ refers to a path inside temp_, so temp_ has to be
    // built first and destroyed last.
    relko::testing::TempDir temp_{"session_logger"};
    const fs::path& root_ = temp_.path();
    fs::path dir_;
    // The start time behind the many 10:00:00 stamps below; a test that does not move the clock
    // gets rows with duration 0.
    TestClock clock_{local(2025, 3, 14, 10, 0, 0)};
};

TEST_F(SessionLoggerTest, TwoSessionsMatchTheGoldenFileByteForByte) {
    SessionLogger logger = make_logger();
    // One logger writes both sessions, so the golden file also shows that the header stands once
    // and the second row follows the first. The second session runs from 23:59:30.5 for 299.75 s
    // and is logged with 299.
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
    // The value serves as both language and status, so each case checks the quoting in two columns
    // of the same row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Without an empty folder the rows of earlier cases would still be in the file and the
        // comparison of the whole file would fail.
        fs::remove_all(dir_);
        SessionLogger logger = make_logger("g");
        logger.start();
        logger.set_language(c.value);
        logger.finish(c.value);
        EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + "g," + c.written +
                                                     ",2025-03-14T10:00:00,2025-03-14T10:00:00,0," +
                                                     c.written + ",0,0,0,0,0,0\r\n");
    }

    // The game key goes through the same quoting (a key a file name can
    // carry everywhere: Windows refuses a quote in a file name).
    fs::remove_all(dir_);
    // The key appears in the file name as well as in the first column, and only the column is
    // quoted.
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
    // Counting without an open session is accepted and has no effect; it must neither raise nor
    // begin a session.
    logger.increment(SessionCounter::correct_actions);
    logger.finish("stopped");
    EXPECT_FALSE(fs::exists(dir_)) << "finish without start must not touch the disk";

    logger.start();
    logger.finish("completed");
    // The session ended with the first finish, so this status is ignored and no second row
    // appears; flush has nothing left to write either.
    logger.finish("stopped");
    logger.flush();
    EXPECT_EQ(read_bytes(logger.log_file()),
              kSessionLogHeader +
                  "kestro_67_boramnip,completed,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,"
                  "0,0,0,0,0,0\r\n");
    EXPECT_FALSE(logger.session());
    EXPECT_FALSE(logger.has_unwritten_rows());
}

TEST_F(SessionLoggerTest, HeaderFirstInEveryNewOrEmptyFile) {
    SessionLogger logger = make_logger();
    const std::string row =
        "kestro_67_boramnip,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n";

    // An empty file is what a kill between making the log and writing to it
    // leaves: without the header here, no later row would ever get one.
    fs::create_directories(dir_);
    // Makes the file before the logger has written anything, so the choice to write the header has
    // to depend on the size and not on whether the file exists.
    relko::testing::write_bytes(logger.log_file(), "");
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row)
        << "an existing empty file gets the header";
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row + row) << "once";

    // The same logger goes on after its file is gone, so it must look at the file again for each
    // row and not remember that the header was written.
    fs::remove(logger.log_file());
    logger.start();
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row)
        << "a deleted file starts over";
}

// The duration is the time that passed, whatever the wall clock did; the
// stamps are the wall clock as read.
TEST_F(SessionLoggerTest, DurationIsTheTimeThatPassedTruncatedTowardZero) {
    struct Case {
        const char* what;
        relko::LocalTime begin;
        std::chrono::milliseconds length;
        std::chrono::milliseconds wall_jump;  // during the session
        std::string stamps_and_duration;
    };
    // In the first case the session runs from 10:00:00.9 to 10:00:02.1: the stamps are two seconds
    // apart, but 1.2 s passed, which gives 1. In the second, 3 s pass while the wall clock goes
    // back 30 s, so the end stamp 09:59:38 lies before the start.
    const Case cases[] = {
        {"fraction dropped", local(2025, 3, 14, 10, 0, 0, 900ms), 1200ms, 0s,
         "2025-03-14T10:00:00,2025-03-14T10:00:02,1"},
        {"clock set back 30 s", local(2025, 3, 14, 10, 0, 5), 3s, -30s,
         "2025-03-14T10:00:05,2025-03-14T09:59:38,3"},
        {"clock set forward a day", local(2025, 3, 14, 10, 0, 0), 2s, 24h,
         "2025-03-14T10:00:00,2025-03-15T10:00:02,2"},
        {"set back an hour, before the start", local(2025, 3, 14, 10, 0, 0), 500ms, -1h,
         "2025-03-14T10:00:00,2025-03-14T09:00:00,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        SessionLogger logger = make_logger("g");
        clock_.set(c.begin);
        // Clears the shift left by the case before, which would otherwise move the start stamp
        // too.
        clock_.wall_shift = 0s;
        logger.start();
        // Set after start, so the jump falls inside the session and reaches the end stamp alone.
        clock_.wall_shift = c.wall_jump;
        clock_.pass(c.length / 2);
        // A checkpoint in the middle, after the jump, must not change the duration that finish
        // writes.
        logger.checkpoint();
        // The rest is the length minus the first half, so an odd number of milliseconds would not
        // lose one to the division.
        clock_.pass(c.length - c.length / 2);
        logger.finish("stopped");
        EXPECT_EQ(read_bytes(logger.log_file()),
                  kSessionLogHeader + "g,stopped," + c.stamps_and_duration + ",ko,0,0,0,0,0,0\r\n");
    }
}

// The duration counts the time the game was in use: a stretch without any
// input longer than five minutes counts as five minutes. The stamps stay as
// read, so a long pause shows as an end far after start plus duration.
TEST_F(SessionLoggerTest, DurationCountsTheTimeInUse) {
    SessionLogger logger = make_logger("g");
    logger.start();
    clock_.pass(40s);
    logger.note_input();  // the first answer
    // The next input comes ten hours later, and this stretch adds 300 s to the duration.
    clock_.pass(10h);     // left on a question overnight
    logger.increment(SessionCounter::correct_actions);
    logger.checkpoint();
    logger.note_input();
    clock_.pass(20s);
    logger.note_input();
    clock_.pass(7min);  // away again before Escape, which is input too
    // The total is 40 + 300 + 20 + 300 = 660 s, while the end stamp moves by the full time:
    // 10:00:00 plus 10 h, 7 min and 60 s is 20:08:00.
    logger.finish("stopped");
    EXPECT_EQ(read_bytes(logger.log_file()),
              kSessionLogHeader +
                  "g,stopped,2025-03-14T10:00:00,2025-03-14T20:08:00,660,ko,0,1,0,0,0,0\r\n")
        << "40 s + 5 min + 20 s + 5 min";

    // The row a kill leaves ends at the last answer, with the same rule.
    logger.start();
    clock_.pass(6min);
    logger.note_input();
    clock_.pass(30s);
    logger.increment(SessionCounter::wrong_actions);
    logger.checkpoint();
    // Time after the last checkpoint must not reach the recovered row, since nothing was saved in
    // it.
    clock_.pass(1h);
    { SessionLogger killed = std::move(logger); }
    // The logger was moved into a block that ended, so it is gone with its session still open. The
    // six minutes before the first input count as five, plus 30 s, which makes 330; the end stamp
    // is the checkpoint at 20:14:30.
    EXPECT_EQ(make_logger("g").recover(), 1u);
    EXPECT_EQ(log_rows(read_bytes(dir_ / "g_sessions.csv")).back(),
              "g,stopped,2025-03-14T20:08:00,2025-03-14T20:14:30,330,ko,0,0,1,0,0,0");
}

// Stamps are read and written in 64 bits: past 2038-01-19T03:14:07 UTC,
// where a 32-bit time_t wraps to 1901, and past 2106, where an unsigned one
// does. The reader takes them back as written.
TEST_F(SessionLoggerTest, StampsStayRightPast2038) {
    struct Case {
        relko::LocalTime start;
        const char* stamps;
    };
    // The first case starts seven seconds before the 32-bit limit as a clock time and ends after
    // it; the last one also carries into a new year.
    const Case cases[] = {
        {local(2038, 1, 19, 3, 14, 0), "2038-01-19T03:14:00,2038-01-19T03:15:30"},
        {local(2038, 1, 19, 12, 0, 0), "2038-01-19T12:00:00,2038-01-19T12:01:30"},
        {local(2106, 2, 7, 6, 28, 0), "2106-02-07T06:28:00,2106-02-07T06:29:30"},
        {local(2999, 12, 31, 23, 59, 0), "2999-12-31T23:59:00,3000-01-01T00:00:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamps);
        fs::remove_all(dir_);
        SessionLogger logger = make_logger("g");
        clock_.set(c.start);
        logger.start();
        clock_.pass(90s);
        logger.finish("completed");
        // These are the rows without the header, so one finished session gives one entry.
        const auto rows = csv_rows(logger.log_file());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], std::string("g,completed,") + c.stamps + ",90,ko,0,0,0,0,0,0");
        // Field 2 is the start stamp, after the game and the status.
        const auto started = relko::parse_log_time(relko::testing::csv_fields(rows[0])[2]);
        ASSERT_TRUE(started);
        // Compared as time since the epoch, because the two time points need not have the same
        // type; the start is cut to whole seconds, as the log holds no fractions.
        EXPECT_EQ(started->time_since_epoch(),
                  std::chrono::floor<std::chrono::seconds>(c.start).time_since_epoch());
    }
}

TEST_F(SessionLoggerTest, EachCounterAndTheLanguageGoToTheirColumn) {
    struct Case {
        SessionCounter counter;
        const char* counts;  // the last six columns
    };
    // A single counter is raised per case, and the five zeros around the 7 show that it reached no
    // other column.
    const Case cases[] = {
        {SessionCounter::levels_cleared, "7,0,0,0,0,0"},
        {SessionCounter::correct_actions, "0,7,0,0,0,0"},
        {SessionCounter::wrong_actions, "0,0,7,0,0,0"},
        {SessionCounter::hints_used, "0,0,0,7,0,0"},
        {SessionCounter::restarts, "0,0,0,0,7,0"},
        {SessionCounter::score, "0,0,0,0,0,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        fs::remove_all(dir_);
        SessionLogger logger = make_logger("g");
        logger.start("ko");
        // 5 + 1 + 1 = 7: an amount can be given, and without one the counter goes up by one.
        logger.increment(c.counter, 5);
        logger.increment(c.counter);
        logger.increment(c.counter);
        // Changes the language that start set, and the row carries the one in force at the end.
        logger.set_language("en");
        EXPECT_EQ(logger.session()->counters[c.counter], 7);
        logger.finish("stopped");
        EXPECT_EQ(read_bytes(logger.log_file()),
                  kSessionLogHeader + "g,stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,en," +
                      c.counts + "\r\n");
    }

    // A new session counts from nothing; setting a counter replaces it.
    SessionLogger logger = make_logger("g");
    logger.start();
    logger.increment(SessionCounter::score, 3);
    // The session before is still open with a score of 3, and none of that may show up in the new
    // one.
    logger.start();
    logger.set_counter(SessionCounter::score, 2);
    logger.set_counter(SessionCounter::score, 1);
    // The expected counters are built empty with the score alone set to 1, so the comparison also
    // proves that the other five are zero.
    EXPECT_EQ(logger.session()->counters, [] {
        relko::SessionCounters expected;
        expected[SessionCounter::score] = 1;
        return expected;
    }());
    EXPECT_EQ(logger.session()->language, "ko");
}

TEST_F(SessionLoggerTest, StartThatCannotCreateTheDirectoryChangesNothing) {
    // A file stands where the parent of the log folder should be, so creating the folder has to
    // fail.
    relko::testing::write_bytes(root_ / "file", "x");
    SessionLogger logger("g", root_ / "file" / "sub");
    // Written out as try and catch because the message is checked as well: it has to name the
    // folder, so that the player can tell where the trouble is.
    try {
        logger.start();
        FAIL() << "start should raise";
    } catch (const SessionLogError& e) {
        EXPECT_NE(std::string(e.what()).find((root_ / "file" / "sub").string()), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(logger.session());

    // An open session survives a failed start untouched: the folder turned
    // into a file meanwhile.
    logger = make_logger("g");
    logger.start();
    logger.increment(SessionCounter::correct_actions, 4);
    // A copy, since the session inside the logger is what the failed start might change.
    const relko::OpenSession before = *logger.session();
    fs::remove_all(dir_);
    relko::testing::write_bytes(dir_, "x");
    // Moves the clock on, so a session wrongly begun anew would show a different start time.
    clock_.pass(1min);
    EXPECT_THROW(logger.start(), SessionLogError);
    // Stops the test if the session is gone, as the lines below read from it.
    ASSERT_TRUE(logger.session());
    EXPECT_EQ(logger.session()->started_at, before.started_at);
    EXPECT_EQ(logger.session()->counters, before.counters);
    EXPECT_EQ(logger.session()->counters[SessionCounter::correct_actions], 4);
}

TEST_F(SessionLoggerTest, FailedFinishKeepsTheSessionUntilItsRowIsWritten) {
    SessionLogger logger = make_logger("g");
    logger.start();
    logger.increment(SessionCounter::correct_actions, 3);
    // The folder disappears while the session is open, for example when it is deleted during a
    // game.
    fs::remove_all(dir_);

    clock_.pass(10s);
    try {
        logger.finish("completed");
        FAIL() << "finish should raise";
    } catch (const SessionLogError& e) {
        EXPECT_NE(std::string(e.what()).find(logger.log_file().string()), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(dir_)) << "finish must not re-create the directory";
    // A failed finish leaves the session open with its counters, so a later finish can still write
    // it.
    ASSERT_TRUE(logger.session());
    EXPECT_TRUE(logger.has_unwritten_rows());
    EXPECT_EQ(logger.session()->counters[SessionCounter::correct_actions], 3);

    fs::create_directories(dir_);
    clock_.pass(5s);
    // The session is closed at the time and with the status of this second call: the row says
    // stopped and 15 s, not completed and 10 s. The finish and flush after it add nothing.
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
    logger.increment(SessionCounter::correct_actions, 5);
    clock_.pass(1min);
    // A directory where the file should be: the folder exists, the file cannot be opened.
    fs::create_directories(logger.log_file());
    // This finish fixes the row at 10:01:00 with status completed; the file cannot take it yet.
    EXPECT_THROW(logger.finish("completed"), SessionLogError);

    clock_.pass(1min);
    // Starting a new game sets the failed session aside as a finished row. From here on its end
    // and status no longer change, unlike in the test above, where finish was called again on the
    // same session.
    logger.start();
    EXPECT_TRUE(logger.has_unwritten_rows());
    logger.increment(SessionCounter::wrong_actions, 2);
    // The directory is still in the way, so flush has to report it and keep the row for another
    // try.
    EXPECT_THROW(logger.flush(), SessionLogError);

    // Works because the directory is empty; afterwards the log can be made as a file.
    fs::remove(logger.log_file());
    logger.flush();
    // An open session is not an unwritten row. The waiting one has gone to the file ahead of the
    // new game's row, which keeps the log in the order the sessions ended.
    EXPECT_FALSE(logger.has_unwritten_rows()) << "only the new session is still open";
    EXPECT_TRUE(logger.session());
    clock_.pass(30s);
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
        // Twenty bytes are fewer than the header and row need, so the write breaks off partway.
        // The limit lasts for this block only, so the retry below runs without it.
        FileSizeLimit limit(20);
        EXPECT_THROW(logger.finish("stopped"), SessionLogError);
    }
    EXPECT_FALSE(fs::exists(logger.log_file()));
    // Writes the row kept from the failed finish, with the header, because the file was removed.
    logger.flush();
    ASSERT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row);

    // An existing file goes back to its earlier size.
    logger.start();
    {
        // Leaves room for ten bytes of the next row, which would stay as a broken line if the file
        // were not cut back to its former size.
        FileSizeLimit limit(fs::file_size(logger.log_file()) + 10);
        EXPECT_THROW(logger.finish("stopped"), SessionLogError);
    }
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row);
    logger.flush();
    // The kept row is added once, and the header is not repeated.
    EXPECT_EQ(read_bytes(logger.log_file()), kSessionLogHeader + row + row);
}
#endif

// ---- the journal of the open session ----------------------------------------

class JournalTest : public SessionLoggerTest {
  protected:
    // The files of the log folder other than the log itself.
    std::vector<std::string> other_files() const {
        // Collects everything except the log, so a leftover of any name, not just a journal, is
        // noticed.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename() != "g_sessions.csv") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
    std::size_t journals() const {
        const auto names = other_files();
        return static_cast<std::size_t>(
            std::count_if(names.begin(), names.end(), [](const std::string& n) {
                // The length is tested first, because the comparison starts 8 characters from the
                // end and a shorter name would give a position outside the string.
                return n.size() > 8 && n.compare(n.size() - 8, 8, ".journal") == 0;
            }));
    }
    // A session of `right` right answers, each checkpointed 10 s apart, left
    // open when the logger goes away as a killed program's would.
    void leave_open(int right) {
        // Destroyed at the end of this function without finish, so the journal stays behind as
        // after a kill. With right = 3 the saved row ends at 10:00:30 and has a duration of 30.
        SessionLogger logger = make_logger("g");
        logger.start();
        for (int i = 0; i < right; ++i) {
            clock_.pass(10s);
            logger.increment(SessionCounter::correct_actions);
            logger.set_counter(SessionCounter::score, i + 1);
            logger.checkpoint();
        }
        clock_.pass(1h);  // no answer after the last: the row ends at the last answer
    }
};

TEST_F(JournalTest, AFinishedSessionLeavesNothingBesideTheLog) {
    SessionLogger logger = make_logger("g");
    logger.start();
    // The journal exists from start on, before the first checkpoint, so a kill right after start
    // can be recovered too.
    EXPECT_EQ(journals(), 1u) << "the journal while the session is open";
    logger.increment(SessionCounter::correct_actions);
    logger.checkpoint();
    logger.finish("completed");
    EXPECT_TRUE(other_files().empty());
    EXPECT_EQ(logger.recover(), 0u);
}

TEST_F(JournalTest, ASessionLeftOpenBecomesItsStoppedRowOnceAtTheNextStart) {
    leave_open(3);
    clock_.set(local(2025, 3, 15, 9, 0, 0));
    SessionLogger next = make_logger("g");
    // No call to recover is needed: start itself brings in the row left behind, and it comes
    // before the row of the new session.
    next.start();
    clock_.pass(5s);
    next.finish("stopped");
    EXPECT_EQ(read_bytes(next.log_file()),
              kSessionLogHeader +
                  "g,stopped,2025-03-14T10:00:00,2025-03-14T10:00:30,30,ko,0,3,0,0,0,3\r\n"
                  "g,stopped,2025-03-15T09:00:00,2025-03-15T09:00:05,5,ko,0,0,0,0,0,0\r\n");
    EXPECT_TRUE(other_files().empty());
    EXPECT_EQ(make_logger("g").recover(), 0u) << "never a second time";
}

TEST_F(JournalTest, ARecoveryThatDiesBeforeRemovingTheJournalDoesNotDoubleTheRow) {
    leave_open(2);
    const auto journal =
        std::find_if(fs::directory_iterator(dir_), fs::directory_iterator(),
                     [](const auto& e) { return e.path().extension() == ".journal"; });
    // Without a journal the iterator is at its end and must not be read below.
    ASSERT_NE(journal, fs::directory_iterator());
    const fs::path journal_file = journal->path();
    const std::string journal_text = read_bytes(journal_file);

    // Other sessions land after it: the recovered row is found among them.
    EXPECT_EQ(make_logger("g").recover(), 1u);
    // Puts the journal back although its row is already in the log. The start that follows has to
    // notice this and not add the row again.
    relko::testing::write_bytes(journal_file,
                                journal_text);  // as if the run died right after its append
    SessionLogger other = make_logger("g");
    other.start();
    other.finish("completed");
    // Put back once more, now that another row stands after the recovered one, so looking at the
    // last line alone would not be enough.
    relko::testing::write_bytes(journal_file, journal_text);
    // Zero rows added, because the row is found in the log; the journal is removed all the same.
    EXPECT_EQ(make_logger("g").recover(), 0u);
    EXPECT_EQ(log_rows(read_bytes(other.log_file())),
              (std::vector<std::string>{
                  "g,stopped,2025-03-14T10:00:00,2025-03-14T10:00:20,20,ko,0,2,0,0,0,2",
                  "g,completed,2025-03-14T11:00:20,2025-03-14T11:00:20,0,ko,0,0,0,0,0,0"}));
    EXPECT_TRUE(other_files().empty());
}

TEST_F(JournalTest, TheJournalOfARunningCopyIsLeftAlone) {
    SessionLogger running = make_logger("g");
    running.start();
    running.increment(SessionCounter::wrong_actions);
    running.checkpoint();

    SessionLogger other = make_logger("g");
    // The first logger still holds its session, so its journal is not a leftover. Taking it would
    // log the session twice, once from here and once from its own finish.
    EXPECT_EQ(other.recover(), 0u);
    other.start();
    other.finish("stopped");
    running.finish("stopped");
    const auto lines = log_rows(read_bytes(running.log_file()));
    // The other copy ended first and has the first line; the running one follows with its wrong
    // answer.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], ::testing::HasSubstr(",ko,0,0,1,0,0,0")) << "the running one, once";
}

TEST_F(JournalTest, RowsThatCouldNotBeWrittenAreInTheJournalToo) {
    SessionLogger logger = make_logger("g");
    logger.start();
    logger.increment(SessionCounter::correct_actions, 4);
    // With a folder in the log's place the row cannot be written, while the journal beside it
    // still can.
    fs::create_directories(logger.log_file());  // a folder in the log's place
    clock_.pass(1min);
    EXPECT_THROW(logger.finish("completed"), SessionLogError);
    logger.start();  // a new game; then the program is killed
    logger.increment(SessionCounter::wrong_actions);
    // Saves the journal with two rows in it: the completed one that still waits and the open
    // session as stopped.
    logger.checkpoint();
    clock_.pass(1min);
    { SessionLogger killed = std::move(logger); }
    fs::remove(dir_ / "g_sessions.csv");
    // Two rows come out of the one journal. The second has duration 0 although a minute passed
    // before the kill, because its last answer came at the moment it started.
    EXPECT_EQ(make_logger("g").recover(), 2u);
    EXPECT_EQ(log_rows(read_bytes(dir_ / "g_sessions.csv")),
              (std::vector<std::string>{
                  "g,completed,2025-03-14T10:00:00,2025-03-14T10:01:00,60,ko,0,4,0,0,0,0",
                  "g,stopped,2025-03-14T10:01:00,2025-03-14T10:01:00,0,ko,0,0,1,0,0,0"}));
}

// ---- any store ----------------------------------------------------------------

// A store in memory that can be told to refuse, as a full browser database
// would: what the logger asks of any store in place of the files.
class MemoryStore final : public relko::SessionStore {
  public:
    // Held by the test and not by the store, because the logger owns the store and the test must
    // still read the rows and switch the refusal on and off.
    struct Kept {
        std::string log;
        std::string journal;
        bool refuse = false;
    };
    // Keeps a reference, so the Kept object has to live longer than the logger that owns this
    // store.
    explicit MemoryStore(Kept& kept) : kept_(kept) {}

    std::string open() override { return {}; }
    // Each call replaces the whole journal and does not append, so the rows handed over must be
    // the complete set not yet in the log.
    void keep_journal(std::string_view rows) override {
        kept_.journal = rows;
        ++changes_;
    }
    void end_journal() override {
        kept_.journal.clear();
        ++changes_;
    }
    // An empty text means the rows were taken; any other text is the reason for the refusal. A
    // refused call changes neither the log nor the count of changes, so the same rows can be
    // offered again.
    std::string add_rows(std::string_view rows) override {
        if (kept_.refuse) {
            return "no room";
        }
        kept_.log += rows;
        ++changes_;
        return {};
    }
    std::size_t recover() override { return 0; }
    std::size_t changes() const override { return changes_; }

  private:
    Kept& kept_;
    std::size_t changes_ = 0;
};

TEST_F(SessionLoggerTest, AnyStoreGetsEachRowOnceAndAJournalOfWhatIsNotInYet) {
    MemoryStore::Kept kept;
    SessionLogger logger("g", std::make_unique<MemoryStore>(kept), clock_.shared());
    // The same session in two forms: as the journal shows it at the checkpoint after 10 s, and as
    // finish closes it after 20 s.
    const std::string first_stopped =
        "g,stopped,2025-03-14T10:00:00,2025-03-14T10:00:10,10,ko,0,1,0,0,0,1\r\n";
    const std::string first_done =
        "g,completed,2025-03-14T10:00:00,2025-03-14T10:00:20,20,ko,0,1,0,0,0,1\r\n";
    const std::string second_stopped =
        "g,stopped,2025-03-14T10:00:30,2025-03-14T10:00:30,0,ko,0,0,0,0,0,0\r\n";

    logger.start();
    clock_.pass(10s);
    logger.increment(SessionCounter::correct_actions);
    logger.set_counter(SessionCounter::score, 1);
    logger.checkpoint();
    // An open session is kept as the row it would become if the program ended now, hence the
    // status stopped.
    EXPECT_EQ(kept.journal, first_stopped);

    kept.refuse = true;
    clock_.pass(10s);
    // The text returned by the store turns into an exception here, as a failed write to a file
    // does.
    EXPECT_THROW(logger.finish("completed"), SessionLogError);
    EXPECT_EQ(kept.log, "");
    EXPECT_EQ(kept.journal, first_done) << "the refused row is kept in the journal";
    EXPECT_TRUE(logger.has_unwritten_rows());

    clock_.pass(10s);
    logger.start();
    // The journal now holds the refused row and, after it, the new session, which began at
    // 10:00:30 and has no time in it yet.
    EXPECT_EQ(kept.journal, first_done + second_stopped);
    kept.refuse = false;
    // This finish first delivers the waiting row, then its own, and the journal is emptied once
    // both are in the log.
    logger.finish("stopped");
    EXPECT_EQ(kept.log, first_done + second_stopped) << "in the order the sessions ended";
    EXPECT_EQ(kept.journal, "");
    EXPECT_FALSE(logger.has_unwritten_rows());
    EXPECT_EQ(logger.log_file(), fs::path()) << "no file to name";
    EXPECT_FALSE(logger.last_rows_went_elsewhere());
    // The logger reports changes for a store without files too, taken from what the store has
    // done.
    EXPECT_GT(logger.disk_changes(), 0u);
}

}  // namespace

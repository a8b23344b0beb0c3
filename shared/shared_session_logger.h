// One play session at a time, counted and written as one row of the
// family's CSV log, one file per game. While a session is open its journal
// holds the row it would get if the program ended now, so that a session
// the program could not finish (a kill, a crash, a power cut, a closed tab)
// still becomes its row at the next start.
//
// The pieces: the columns (session_log_schema), the row (session_row), the
// time in use (time_in_use), the wall clock (local_clock), and the store
// that keeps rows and journals (session_store; the files of
// session_log_files, with session_journal, session_recovery and log_io).
#pragma once

#include "shared/local_clock.h"
#include "shared/session_log_files.h"
#include "shared/session_log_folders.h"
#include "shared/session_row.h"
#include "shared/session_store.h"
#include "shared/time_in_use.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

// Raised by start() and finish() when the log cannot be created or written.
class SessionLogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The two readings of time a session needs: the local wall time for its
// stamps, and a clock that only moves forward for its duration, so that a
// clock set back or forward during play changes the stamps, never the
// length of the session.
class SessionClock {
  public:
    virtual ~SessionClock() = default;
    virtual LocalTime local_now() const = 0;
    virtual std::chrono::steady_clock::time_point steady_now() const = 0;
};

// The system's clocks.
std::shared_ptr<const SessionClock> system_session_clock();

// What the open session holds so far.
struct OpenSession {
    LocalTime started_at;
    SessionCounters counters;
    std::string language;
};

class SessionLogger {
  public:
    // A log in the files of `log_dir`, its rows going to `fallback_dir`
    // when that folder cannot take them.
    SessionLogger(std::string game_key, std::filesystem::path log_dir,
                  std::optional<std::filesystem::path> fallback_dir = {},
                  std::shared_ptr<const SessionClock> clock = system_session_clock());
    SessionLogger(std::string game_key, SessionLogPlace place,
                  std::shared_ptr<const SessionClock> clock = system_session_clock());
    // A log in another store.
    SessionLogger(std::string game_key, std::unique_ptr<SessionStore> store,
                  std::shared_ptr<const SessionClock> clock = system_session_clock());

    // Opens a session: makes the folder, turns sessions that an earlier run
    // left open into their rows (once per logger), and writes the journal.
    // An open session is replaced, unwritten.
    void start(std::string_view language = "ko");
    // Opens a session without touching the disk: for a game that goes on
    // although start() could not create the folder, so that the row can
    // still be written once the folder exists.
    void begin(std::string_view language = "ko");
    // Counting in the open session (nothing without one).
    void increment(SessionCounter counter, long long amount = 1);
    void set_counter(SessionCounter counter, long long value);
    void set_language(std::string_view language);
    // The player gave the game a command: the session is in use. A stretch
    // without one longer than kLongestPause counts as kLongestPause.
    void note_input();
    // Records the open session as it stands, as the "stopped" row it would
    // get if the program ended now: the game calls it after every answer.
    // Never raises; a journal that cannot be written leaves the session as
    // it was.
    void checkpoint();
    // Closes the open session with its row. A row that cannot be written is
    // kept (in memory and in the journal) for the next finish or flush(),
    // the session staying open, and SessionLogError says why.
    void finish(std::string_view status);

    // Appends the rows of sessions that another run of this game left open
    // (their journals, held by no running program), each exactly once even
    // when a run dies while doing it. Returns how many rows it added. Never
    // raises.
    std::size_t recover();

    // True while a row could not be written yet and is kept for a later try.
    bool has_unwritten_rows() const;
    // Tries once more to write what is kept; throws SessionLogError if it
    // still cannot.
    void flush();

    const std::string& game_key() const { return game_key_; }
    // The open session, if there is one.
    const std::optional<OpenSession>& session() const { return session_; }

    // Grows with every change this logger makes to what lasts (rows and
    // journal).
    std::size_t disk_changes() const { return store_->changes(); }

    // Where the files are, for a log kept in files (else empty, false).
    std::filesystem::path log_file() const;
    // The file the latest rows went to; empty before the first.
    std::filesystem::path last_written_file() const;
    // True when the latest rows went to the fallback folder because the log
    // could not be written: the screen should say where they are.
    bool last_rows_went_elsewhere() const;

  private:
    SessionLogger(std::string game_key, std::unique_ptr<SessionLogFiles> files,
                  std::shared_ptr<const SessionClock> clock);

    std::string build_row(std::string_view status, LocalTime wall_end,
                          std::chrono::steady_clock::time_point steady_end) const;
    // Appends the kept rows followed by `row` in one write; clears the kept
    // rows only once they are in the log.
    void write_with_pending(const std::string& row);
    // The rows the journal should hold now: kept rows and the open session.
    std::string journal_rows() const;
    void save_journal();

    std::string game_key_;
    std::unique_ptr<SessionStore> store_;
    // The same store when it is files.
    const SessionLogFiles* files_ = nullptr;
    std::shared_ptr<const SessionClock> clock_;

    std::optional<OpenSession> session_;
    TimeInUse time_in_use_;
    // The latest answer (or the start): the end of the row a kill leaves.
    LocalTime last_mark_wall_{};
    std::chrono::steady_clock::time_point last_mark_steady_{};
    bool recovered_ = false;

    // Rows of earlier sessions whose write failed, oldest first.
    std::vector<std::string> pending_rows_;
    // Set while the open session's finish could not be written: its status
    // and the row as it was built then.
    std::optional<std::string> failed_status_;
    std::optional<std::string> failed_row_;
};

}  // namespace relko

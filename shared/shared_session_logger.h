// Per-session counters and the family's shared CSV log, one file per game,
// with a journal of the open session beside it so that a session the
// program could not finish (a kill, a crash, a power cut, a closed tab)
// still becomes its row at the next start.
#pragma once

#include "shared/log_file_io.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
    virtual std::chrono::system_clock::time_point wall_now() const = 0;
    virtual std::chrono::steady_clock::time_point steady_now() const = 0;
};

// The system's clocks.
std::shared_ptr<const SessionClock> system_session_clock();

// The names of the game's folder in the per-user data folder:
// <data>/<org>/<app>/session_logs.
struct LogFolderNames {
    std::string org;
    std::string app;
};

// Where a game's log goes, and where its rows go when that folder cannot be
// written at the moment of a finish.
struct SessionLogPlace {
    std::filesystem::path dir;
    std::optional<std::filesystem::path> fallback;
};

class SessionLogger {
  public:
    using Clock = std::chrono::system_clock;

    std::string game_key;
    std::filesystem::path log_dir;
    bool active = false;
    std::optional<Clock::time_point> started_at;
    std::map<std::string, long long> metrics;
    std::map<std::string, std::string> metadata;

    SessionLogger(std::string game_key, std::filesystem::path log_dir,
                  std::optional<std::filesystem::path> fallback_dir = {},
                  std::shared_ptr<const SessionClock> clock = system_session_clock());
    SessionLogger(std::string game_key, SessionLogPlace place,
                  std::shared_ptr<const SessionClock> clock = system_session_clock());

    // Opens a session: makes the folder, turns sessions that an earlier run
    // left open into their rows (once per logger), and writes the journal.
    void start(const std::string& language = "ko");
    // Opens a session without touching the disk: for a game that goes on
    // although start() could not create the folder, so that the row can
    // still be written once the folder exists.
    void begin(const std::string& language = "ko");
    void increment(const std::string& key, long long amount = 1);
    void set_metric(const std::string& key, long long value);
    void set_metadata(const std::string& key, const std::string& value);
    // Records the open session as it stands, as the "stopped" row it would
    // get if the program ended now: the game calls it after every answer.
    // Never raises; a journal that cannot be written leaves the session as
    // it was.
    void checkpoint();
    void finish(const std::string& status);

    // Appends the rows of sessions that another run of this game left open
    // (their journals, in this logger's folders, held by no running
    // program), each exactly once even when a run dies while doing it.
    // Returns how many rows it added. Never raises.
    std::size_t recover();

    std::filesystem::path log_file() const;
    const std::optional<std::filesystem::path>& fallback_dir() const { return fallback_dir_; }

    // True while a row could not be written yet and is kept for a later try.
    bool has_unwritten_rows() const;
    // Tries once more to write what is kept; throws SessionLogError if it
    // still cannot.
    void flush();

    // How many rows this logger has put into the files so far.
    std::size_t rows_written() const { return rows_written_; }
    // Grows with every change this logger makes on the disk (rows and
    // journal); the browser build copies the folder to lasting storage
    // whenever it grows.
    std::size_t disk_changes() const { return disk_changes_; }
    // The file the latest rows went to; empty before the first.
    const std::filesystem::path& last_written_file() const { return last_written_file_; }
    // True when the latest rows went to the fallback folder because the log
    // could not be written: the screen should say where they are.
    bool last_rows_went_elsewhere() const;

  private:
    std::filesystem::path log_file_in(const std::filesystem::path& dir) const;
    std::filesystem::path journal_path(const std::filesystem::path& dir,
                                       const std::string& id) const;
    std::filesystem::path lock_path(const std::filesystem::path& dir, const std::string& id) const;
    std::string build_row(const std::string& status, Clock::time_point wall_end,
                          std::chrono::steady_clock::time_point steady_end) const;
    std::vector<std::filesystem::path> folders() const;
    // Appends the kept rows followed by `row` in one write, to the log or
    // else the fallback; clears the kept rows only once they are in a file.
    void write_with_pending(const std::string& row);
    // The rows the journal should hold now: kept rows and the open session.
    std::string journal_rows() const;
    // Writes `rows` as the journal in `dir`, naming the log's present size;
    // false when it cannot.
    bool write_journal(const std::filesystem::path& dir, const std::string& rows);
    void save_journal();
    // Removes the journal once its rows are in a file; one that cannot be
    // removed is named as replaced by a journal without rows.
    void drop_journal();
    void note_replaced(const std::string& id);
    std::size_t recover_run(const std::string& id, const std::filesystem::path& dir,
                            const std::vector<std::filesystem::path>& unfinished,
                            const std::set<std::string>& replaced);

    std::optional<std::filesystem::path> fallback_dir_;
    std::shared_ptr<const SessionClock> clock_;
    std::chrono::steady_clock::time_point steady_started_{};
    // The latest answer (or the start): the end of the row a kill leaves.
    Clock::time_point last_mark_wall_{};
    std::chrono::steady_clock::time_point last_mark_steady_{};

    // This logger's journal: its file, its name's id, and the lock that
    // tells other runs it is alive.
    struct OpenJournal {
        std::filesystem::path file;
        std::string id;
        log_io::HeldLock lock;
    };
    std::optional<OpenJournal> journal_;
    // Ids of this logger's earlier journals that could not be removed.
    std::vector<std::string> replaced_;
    bool recovered_ = false;

    // Rows of earlier sessions whose write failed, oldest first.
    std::vector<std::string> pending_rows_;
    // Set while the open session's finish could not be written: its status
    // and the row as it was built then.
    std::optional<std::string> failed_status_;
    std::optional<std::string> failed_row_;
    std::size_t rows_written_ = 0;
    std::size_t disk_changes_ = 0;
    std::filesystem::path last_written_file_;
};

// One CSV field as the log writes it: as it is, or, when it holds a comma,
// a double quote, a CR or an LF, in double quotes with each quote doubled.
std::string csv_field(std::string_view field);

// The per-user data folder's session_logs for `names`
// ($XDG_DATA_HOME or ~/.local/share on Linux, %APPDATA% on Windows); empty
// when the system names none.
std::filesystem::path per_user_log_dir(const LogFolderNames& names);

// Where a program in `program_dir` logs. A program whose folder is named
// "game" sits in a family folder and logs to <family>/shared/session_logs
// when that can be written, with the per-user folder as its fallback; any
// other program (an installed copy) logs to the per-user folder and never
// makes a folder beside itself.
SessionLogPlace session_log_place(const std::filesystem::path& program_dir,
                                  const LogFolderNames& names);
// The same for the running program.
SessionLogPlace default_session_log_place(const LogFolderNames& names);

}  // namespace relko

// Per-session counters and the family's shared CSV log, one file per game.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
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

class SessionLogger {
  public:
    using Clock = std::chrono::system_clock;

    std::string game_key;
    std::filesystem::path log_dir;
    bool active = false;
    std::optional<Clock::time_point> started_at;
    std::map<std::string, long long> metrics;
    std::map<std::string, std::string> metadata;

    // Tests replace the clock to fix time stamps.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };

    explicit SessionLogger(std::string game_key, std::optional<std::filesystem::path> log_dir = {});

    void start(const std::string& language = "ko");
    // Opens a session without touching the disk: for a game that goes on
    // although start() could not create the folder, so that the row can
    // still be written once the folder exists.
    void begin(const std::string& language = "ko");
    void increment(const std::string& key, long long amount = 1);
    void set_metric(const std::string& key, long long value);
    void set_metadata(const std::string& key, const std::string& value);
    void finish(const std::string& status);

    std::filesystem::path log_file() const;

    // True while a row could not be written yet and is kept for a later try.
    bool has_unwritten_rows() const;
    // Tries once more to write what is kept; throws SessionLogError if it
    // still cannot.
    void flush();

    // How many rows this logger has put into the file so far; the browser
    // build copies the file to lasting storage whenever it grows.
    std::size_t rows_written() const { return rows_written_; }

  private:
    std::string build_row(const std::string& status, Clock::time_point ended_at) const;
    // Appends the kept rows followed by `row` in one write; clears the kept
    // rows only once they are in the file.
    void write_with_pending(const std::string& row);

    // Rows of earlier sessions whose write failed, oldest first.
    std::vector<std::string> pending_rows_;
    // Set while the open session's finish could not be written: its status
    // and the row as it was built then.
    std::optional<std::string> failed_status_;
    std::optional<std::string> failed_row_;
    std::size_t rows_written_ = 0;
};

// One CSV field as the log writes it: as it is, or, when it holds a comma,
// a double quote, a CR or an LF, in double quotes with each quote doubled.
std::string csv_field(std::string_view field);

// "session_logs" in the family's shared folder: <family root>/shared/session_logs,
// the family root being the folder that holds the game's folder. Falls back
// to the per-user data folder when that cannot be created or written.
std::filesystem::path default_session_log_dir();

}  // namespace relko

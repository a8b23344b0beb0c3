// Where a game's session log lives: its folder, the fallback folder its rows
// go to when that one cannot be written, and the names of the game's files
// in them (the log, the journals of open sessions and their locks).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

// The names of the game's folder in the per-user data folder:
// <data>/<org>/<app>/session_logs. Which folder a program takes is chosen
// at the platform's edge.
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

// A file of a game beside its log that the logger made: the journal of an
// open session, the lock of a running program on it, or what a program
// killed while writing a journal left.
struct SessionFileName {
    enum class Kind { journal, lock, unfinished_journal };
    std::string id;
    Kind kind;
};

class SessionLogFolders {
  public:
    SessionLogFolders(std::string game_key, SessionLogPlace place);

    const std::string& game_key() const { return game_key_; }
    const std::filesystem::path& log_dir() const { return log_dir_; }
    // The log's folder first, then the fallback if there is one.
    const std::vector<std::filesystem::path>& all() const { return all_; }

    // <game>_sessions.csv
    std::filesystem::path log_file_in(const std::filesystem::path& dir) const;
    // <game>.<id>.journal
    std::filesystem::path journal_in(const std::filesystem::path& dir, std::string_view id) const;
    // <game>.<id>.lock
    std::filesystem::path lock_in(const std::filesystem::path& dir, std::string_view id) const;

    // What the file of this name is, if the logger of this game made it.
    std::optional<SessionFileName> file_named(std::string_view name) const;

  private:
    std::string game_key_;
    std::filesystem::path log_dir_;
    std::vector<std::filesystem::path> all_;
};

}  // namespace relko

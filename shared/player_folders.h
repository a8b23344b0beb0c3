// Where a game keeps the logs of several players on one device. The first
// player's folder is the log's folder itself, so that an installation from
// before there were players keeps its log as the first player's; every
// other player has a folder of their own beside it, <game>_players/<id>, in
// the log's folder and in the fallback alike, holding the same files under
// the same names. The roster that names the players lies beside the log; a
// removed player's folder is moved aside to <game>_players/removed/<id>-<day>.
#pragma once

#include "shared/session_log_folders.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

// A player's number on this device: given once, never changed, never given
// to another player while their folder is kept.
using PlayerNumber = int;

// The player whose folder is the log's folder itself.
inline constexpr PlayerNumber kFirstPlayer = 1;

class PlayerFolders {
  public:
    PlayerFolders(std::string game_key, SessionLogPlace place);

    const std::string& game_key() const { return game_key_; }
    // The log's place as the game has always had it: the first player's.
    const SessionLogPlace& root() const { return root_; }

    // Where the log of `player` goes, and where its rows go when that
    // folder cannot be written.
    SessionLogPlace place_of(PlayerNumber player) const;

    // <log folder>/<game>_players.csv, and the lock of a change to it.
    std::filesystem::path roster_file() const;
    std::filesystem::path roster_lock() const;
    // A damaged roster kept aside: <game>_players.damaged-<stamp>.csv.
    std::filesystem::path damaged_roster_file(std::string_view stamp) const;

    // <game>_progress.csv in a player's folder: how far their last game got.
    std::filesystem::path progress_file_in(const std::filesystem::path& dir) const;
    // <game>_settings.csv in a player's folder: their settings.
    std::filesystem::path settings_file_in(const std::filesystem::path& dir) const;
    // <game>_player.csv in a moved-aside folder: whose log it is.
    std::filesystem::path note_file_in(const std::filesystem::path& dir) const;

    // <dir>/<game>_players, which holds the folders of every player but the
    // first; and its folder of moved-aside players.
    std::filesystem::path players_dir(const std::filesystem::path& dir) const;
    std::filesystem::path removed_dir(const std::filesystem::path& dir) const;
    // <dir>/<game>_players/removed/<player>-<day>, or with -2, -3, ... after
    // it when that name is taken.
    std::filesystem::path removed_folder(const std::filesystem::path& dir, PlayerNumber player,
                                         std::string_view day, int attempt) const;

    // The players with a folder of their own in `dir`'s players folder,
    // in ascending order: each a real folder (no link) named by a number.
    std::vector<PlayerNumber> player_folders_in(const std::filesystem::path& dir) const;
    // The players whose folders were moved aside in `dir`.
    std::vector<PlayerNumber> removed_players_in(const std::filesystem::path& dir) const;

  private:
    std::string game_key_;
    SessionLogPlace root_;
};

// The number a folder's name gives ("12"; "12-2025-03-14" when `moved`),
// or nothing when it names no player.
std::optional<PlayerNumber> player_of_folder_name(std::string_view name, bool moved);

}  // namespace relko

// The players' settings kept in files on the desktop: <game>_settings.csv in
// each player's folder (shared/player_folders.h), the first player's beside
// the session log. Written as the journal is (a new file, flushed, renamed
// over), read only from a regular file: a link or anything else in its
// place is never followed, and reads as no settings kept.
#pragma once

#include "content/player_settings.h"
#include "shared/player_folders.h"

#include <filesystem>
#include <optional>

namespace boramnip {

class SettingsFiles final : public SettingsStore {
  public:
    SettingsFiles(std::string game_key, relko::SessionLogPlace place);

    // `player`: "" for the first player, else the player's number as text;
    // any other key has no settings and keeps none.
    PlayerSettings load(std::string_view player) override;
    // Into the player's folder, or, when that cannot be written, its
    // fallback (where the log's rows go then too). The first player's
    // folders are made when missing; another player's never are (their
    // folder is the store of players' to make): without it, nothing is kept.
    bool save(std::string_view player, const PlayerSettings& settings) override;

    // The file the player's settings go to first; nothing for a key that
    // names no player.
    std::optional<std::filesystem::path> file_of(std::string_view player) const;

  private:
    std::optional<relko::SessionLogPlace> place_of(std::string_view player) const;

    relko::PlayerFolders folders_;
};

}  // namespace boramnip

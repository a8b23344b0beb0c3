// A player's settings that last from one start of the game to the next, and
// the port they are kept through. For now one: "늘 읽어 주기", each new
// question read aloud by itself; off unless it was kept as on.
#pragma once

#include "shared/player_folders.h"

#include <optional>
#include <string>
#include <string_view>

namespace boramnip {

struct PlayerSettings {
    bool read_every_question = false;
    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// The settings as they are kept, a file or the page's storage alike: a
// header and a row a setting, "read_every_question,1" (or 0), CR LF.
std::string settings_text(const PlayerSettings& settings);

// Nothing when the text is not such a text (damaged, cut short, from
// something else): whoever reads it then takes the defaults. A setting it
// does not know (from a later version) is passed over.
std::optional<PlayerSettings> read_settings_text(std::string_view text);

// The key a player's settings are kept under: "" for the first player (whose
// files are the log's own), else their number.
inline std::string settings_key(relko::PlayerNumber player) {
    return player == relko::kFirstPlayer ? std::string() : std::to_string(player);
}

// Where the settings are kept. `player` names whose: the player's key as the
// store of players gives it, "" for the first player's (the only one on a
// device without players), so that the settings can follow each player
// without another interface.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The player's settings; the defaults when none are kept or what is kept
    // cannot be read. Never raises.
    virtual PlayerSettings load(std::string_view player) = 0;
    // Keeps them; false when they could not be kept (they still hold for
    // this run). Never raises.
    virtual bool save(std::string_view player, const PlayerSettings& settings) = 0;
};

}  // namespace boramnip

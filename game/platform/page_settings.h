// The players' settings in the browser build, kept in the page's storage
// (web/page/settings-storage.js: the browser's localStorage, which answers
// at once, so the settings hold from the first frame). The page keeps each
// player's text under the player's key and knows nothing of what it says.
#pragma once

#include "content/player_settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace boramnip {

// The page's side.
class PageSettingsStorage {
  public:
    virtual ~PageSettingsStorage() = default;
    // The text kept under `player`; nothing when none is, or the storage
    // cannot be read (a private window, storage turned off).
    virtual std::optional<std::string> get(std::string_view player) = 0;
    // Keeps `text` under `player`; false when the storage refused it.
    virtual bool put(std::string_view player, std::string_view text) = 0;
};

class PageSettings final : public SettingsStore {
  public:
    // The storage outlives the store.
    explicit PageSettings(PageSettingsStorage& storage) : storage_(storage) {}

    PlayerSettings load(std::string_view player) override;
    bool save(std::string_view player, const PlayerSettings& settings) override;

  private:
    PageSettingsStorage& storage_;
};

}  // namespace boramnip

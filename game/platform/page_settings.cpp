#include "platform/page_settings.h"

namespace boramnip {

namespace {

// What a page keeps for a player is a few bytes; anything much larger is
// not what the game kept.
constexpr std::size_t kLargestText = 4096;

}  // namespace

PlayerSettings PageSettings::load(std::string_view player) {
    try {
        const std::optional<std::string> text = storage_.get(player);
        if (text && text->size() <= kLargestText) {
            if (const auto settings = read_settings_text(*text)) {
                return *settings;
            }
        }
    } catch (...) {
    }
    return {};
}

bool PageSettings::save(std::string_view player, const PlayerSettings& settings) {
    try {
        return storage_.put(player, settings_text(settings));
    } catch (...) {
    }
    return false;
}

}  // namespace boramnip

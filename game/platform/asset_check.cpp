/*
 * Looks under the assets folder for the font, then for the money pictures; the first file found
 * settles it, and only when none is there is the message built.
 */
#include "platform/asset_check.h"

#include "content/language.h"
#include "content/levels.h"
#include "shared/utf8_path.h"

#include <system_error>

namespace boramnip {

namespace fs = std::filesystem;

namespace {

// With the error code overload a missing folder gives false instead of throwing.
bool is_file(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

bool holds_game_files(const fs::path& assets) {
    if (is_file(assets / "fonts" / "malgun.ttf")) {
        return true;
    }
    for (const Money& money : MONEY) {
        if (is_file(assets / "icons" / fs::path(money.picture))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> missing_assets_message(const fs::path& base) {
    const fs::path assets = base / "assets";
    if (holds_game_files(assets)) {
        return std::nullopt;
    }
    // The text must contain the placeholder: with npos as position, replace would throw
    // std::out_of_range.
    std::string message(ASSETS_MISSING_TEXT);
    constexpr std::string_view placeholder = "{folder}";
    message.replace(message.find(placeholder), placeholder.size(), relko::path_to_utf8(assets));
    return message;
}

}  // namespace boramnip

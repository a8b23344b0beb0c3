#include "platform/settings_file.h"

#include "shared/log_file_io.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <vector>

namespace boramnip {

namespace fs = std::filesystem;

namespace {

// A kept settings file is a few bytes; anything much larger is not one.
constexpr std::size_t kLargestFile = 4096;

std::vector<fs::path> folders_of(const relko::SessionLogPlace& place) {
    std::vector<fs::path> dirs{place.dir};
    if (place.fallback) {
        dirs.push_back(*place.fallback);
    }
    return dirs;
}

}  // namespace

SettingsFiles::SettingsFiles(std::string game_key, relko::SessionLogPlace place)
    : folders_(std::move(game_key), std::move(place)) {}

std::optional<relko::SessionLogPlace> SettingsFiles::place_of(std::string_view player) const {
    if (player.empty()) {
        return folders_.root();
    }
    relko::PlayerNumber number = 0;
    const auto [end, error] = std::from_chars(player.data(), player.data() + player.size(), number);
    if (error != std::errc() || end != player.data() + player.size() || number < 1 ||
        player.front() == '0') {
        return std::nullopt;
    }
    return folders_.place_of(number);
}

std::optional<fs::path> SettingsFiles::file_of(std::string_view player) const {
    const auto place = place_of(player);
    if (!place) {
        return std::nullopt;
    }
    return folders_.settings_file_in(place->dir);
}

PlayerSettings SettingsFiles::load(std::string_view player) {
    try {
        const auto place = place_of(player);
        if (!place) {
            return {};
        }
        // A copy in the fallback is there only while the player's folder
        // could not be written at the last change: the newer one.
        std::vector<fs::path> dirs = folders_of(*place);
        std::reverse(dirs.begin(), dirs.end());
        for (const fs::path& dir : dirs) {
            const auto text =
                relko::log_io::read_file(folders_.settings_file_in(dir), 0, kLargestFile + 1);
            if (!text || text->size() > kLargestFile) {
                continue;
            }
            if (const auto settings = read_settings_text(*text)) {
                return *settings;
            }
        }
    } catch (...) {
        // A failing file system reads as nothing kept.
    }
    return {};
}

bool SettingsFiles::save(std::string_view player, const PlayerSettings& settings) {
    try {
        const auto place = place_of(player);
        if (!place) {
            return false;
        }
        const std::string text = settings_text(settings);
        // Only the log's own folder is made here: a folder of another
        // player's name would bring a player back whom the roster lacks.
        const bool first = player.empty();
        std::error_code ignored;
        if (first) {
            fs::create_directories(place->dir, ignored);
        }
        if (relko::log_io::replace_file(folders_.settings_file_in(place->dir), text).ok()) {
            if (place->fallback) {
                relko::log_io::remove_file(folders_.settings_file_in(*place->fallback));
            }
            return true;
        }
        if (place->fallback) {
            if (first) {
                fs::create_directories(*place->fallback, ignored);
            }
            return relko::log_io::replace_file(folders_.settings_file_in(*place->fallback), text)
                .ok();
        }
    } catch (...) {
    }
    return false;
}

}  // namespace boramnip

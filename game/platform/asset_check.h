// Whether the program has its pictures and font to start with. Without the
// assets folder the game would open as an unplayable screen with no word
// said; the entry says why instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace boramnip {

// The message for the player (Korean, one line, naming the folder) when the
// assets folder under `base` is missing or holds none of the game's files
// (no money picture and no font); nothing when the game can start.
std::optional<std::string> missing_assets_message(const std::filesystem::path& base);

}  // namespace boramnip

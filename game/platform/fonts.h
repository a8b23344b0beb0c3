// The game's type: its own font file from the assets, else the system's
// Korean font, opened at a pixel size.
#pragma once

#include "shared/font.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boramnip {

// The family name of the platform's own Korean font.
std::string get_font_name();
// The game's own font files that exist, in the order they are tried.
std::vector<std::filesystem::path> game_font_files();

// Always yields a font; one without a face when nothing at all can be opened.
std::unique_ptr<relko::Font> load_ui_font(int size);

}  // namespace boramnip

#include "platform/fonts.h"

#include "content/language.h"
#include "platform/font_lookup.h"
#include "platform/platform_info.h"
#include "platform/resources.h"

#include <SDL_ttf.h>

#include <array>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

namespace boramnip {

namespace fs = std::filesystem;

namespace {

const fs::path FONT_RELATIVE_PATH = fs::path("assets") / "fonts" / "malgun.ttf";

// The bytes of a font file, read once and shared by every size opened from
// it for as long as one of them is open (the game opens up to a dozen sizes
// of one face).
std::shared_ptr<const std::vector<unsigned char>> font_file_bytes(const fs::path& file) {
    static std::map<fs::path, std::weak_ptr<const std::vector<unsigned char>>> held;
    std::weak_ptr<const std::vector<unsigned char>>& slot = held[file];
    if (auto bytes = slot.lock()) {
        return bytes;
    }
    std::error_code ec;
    const auto length = fs::file_size(file, ec);
    if (ec || length == 0) {
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(length))) {
        return nullptr;
    }
    slot = bytes;
    return bytes;
}

std::unique_ptr<relko::Font> open_font_file(const fs::path& file, int size) {
    auto bytes = font_file_bytes(file);
    if (!bytes) {
        return nullptr;
    }
    auto font = relko::Font::from_shared_memory(std::move(bytes), size);
    if (!font || !font->valid()) {
        return nullptr;
    }
    return font;
}

std::unique_ptr<relko::Font> open_font_file(const std::optional<fs::path>& file, int size) {
    return file ? open_font_file(*file, size) : nullptr;
}

// The game's own font files in the order they are tried.
const std::array<fs::path, 3>& font_file_candidates() {
    // The third candidate sits at the base itself: the copy of
    // NotoSansKR-VF.ttf in assets/fonts is deliberately not looked at.
    static const std::array<fs::path, 3> candidates = {FONT_RELATIVE_PATH, fs::path("malgun.ttf"),
                                                       fs::path("NotoSansKR-VF.ttf")};
    return candidates;
}

bool file_exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

}  // namespace

std::string get_font_name() {
    if (is_windows()) {
        return "malgungothic";
    }
    if (is_macos()) {
        return "applegothic";
    }
    return "notosanscjkkr";
}

std::vector<fs::path> game_font_files() {
    std::vector<fs::path> files;
    for (const fs::path& candidate : font_file_candidates()) {
        if (fs::path resolved = get_resource_path(candidate); file_exists(resolved)) {
            files.push_back(std::move(resolved));
        }
    }
    return files;
}

std::unique_ptr<relko::Font> load_ui_font(int size) {
    if (TTF_WasInit() == 0) {
        TTF_Init();
    }
    // A font that opens but lacks the game's characters (a damaged file, a
    // font without Hangul) would draw boxes: the next candidate is tried,
    // and such a font is only kept when no candidate has them, since it
    // still draws the digits of the amounts.
    static const std::string needed = font_check_characters();
    std::unique_ptr<relko::Font> lacking;
    const auto usable = [&](const std::optional<fs::path>& file) {
        // Fonts are read into memory once: rendering from a file re-reads
        // it for every glyph.
        auto font = open_font_file(file, size);
        if (font && font->provides(needed)) {
            return font;
        }
        if (font && !lacking) {
            lacking = std::move(font);
        }
        return std::unique_ptr<relko::Font>();
    };
    for (const fs::path& file : game_font_files()) {
        if (auto font = usable(file)) {
            return font;
        }
    }
    // Asked only when the game's own files fail: the system lookup is slow.
    if (auto font = usable(find_system_font(get_font_name()))) {
        return font;
    }
    if (auto font = usable(default_system_font())) {
        return font;
    }
    if (lacking) {
        return lacking;
    }
    // Nothing at all could be opened: a font without a face draws no text
    // but lets the game start and show its pictures rather than fail.
    return std::make_unique<relko::Font>(size);
}

}  // namespace boramnip

#include "platform/platform_utils.h"

#include "content/language.h"
#include "platform/font_lookup.h"
#include "shared/utf8_path.h"
#include "shared/windows_api.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

namespace boramnip {

namespace fs = std::filesystem;

namespace {

const fs::path FONT_RELATIVE_PATH = fs::path("assets") / "fonts" / "malgun.ttf";

std::optional<fs::path>& base_dir_override() {
    static std::optional<fs::path> dir;
    return dir;
}

struct SdlFree {
    void operator()(char* p) const { SDL_free(p); }
};

// The page's numbers come from outside the program: a NaN or an infinity
// counts as a member the page did not set, so that no garbage position
// (or undefined float-to-int conversion) can come of it.
std::optional<CanvasMetrics> read_metrics(BrowserPage* page) {
    if (page == nullptr) {
        return std::nullopt;
    }
    std::optional<CanvasMetrics> m = page->canvas_metrics();
    if (!m) {
        return std::nullopt;
    }
    for (auto* member : {&m->left, &m->top, &m->width, &m->height, &m->clientX, &m->clientY,
                         &m->viewportWidth, &m->viewportHeight}) {
        if (member->has_value() && !std::isfinite(**member)) {
            member->reset();
        }
    }
    return m;
}

bool present_and_nonzero(const std::optional<double>& v) {
    return v.has_value() && *v != 0.0;
}

bool is_mouse_button(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

bool is_finger(const SDL_Event& event) {
    return event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP ||
           event.type == SDL_FINGERMOTION;
}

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

}  // namespace

std::string platform_identifier() {
#if defined(__EMSCRIPTEN__)
    return "emscripten";
#elif defined(_WIN32)
    return "win32";
#elif defined(__APPLE__)
    return "darwin";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown";
#endif
}

std::string get_platform() {
    if (is_windows()) {
        return "Windows";
    }
    if (is_macos()) {
        return "macOS";
    }
    if (is_linux()) {
        return "Linux";
    }
    return platform_identifier();
}

bool is_windows() {
    return platform_identifier().starts_with("win");
}
bool is_macos() {
    return platform_identifier().starts_with("darwin");
}
bool is_linux() {
    return platform_identifier().starts_with("linux");
}

void setup_media_environment() {
#ifdef _WIN32
    // Looked up at run time so that a system without the call still starts.
    using SetProcessDpiAwareFn = BOOL(WINAPI*)();
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        const auto generic =
            reinterpret_cast<void (*)()>(GetProcAddress(user32, "SetProcessDPIAware"));
        if (generic != nullptr) {
            reinterpret_cast<SetProcessDpiAwareFn>(generic)();
        }
        FreeLibrary(user32);
    }
#else
    // A value already set, even an empty one, is the user's choice.
    if (is_linux() && !IS_WEB_PLATFORM && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
    }
#endif
}

std::string get_font_name() {
    if (is_windows()) {
        return "malgungothic";
    }
    if (is_macos()) {
        return "applegothic";
    }
    return "notosanscjkkr";
}

// The build tree, a portable folder and the Windows installer keep the
// assets beside the program; an installed tree (/usr, an unpacked package,
// an AppImage) keeps them in its data folder, found from the program's
// folder by a relative path so that the tree works wherever it lies.
fs::path resource_base_for(const fs::path& program_dir) {
    std::error_code ec;
    if (fs::is_directory(program_dir / "assets", ec)) {
        return program_dir;
    }
    const fs::path installed =
        (program_dir / fs::path(BORAMNIP_DATA_FROM_PROGRAM_DIR)).lexically_normal();
    if (fs::is_directory(installed / "assets", ec)) {
        return installed;
    }
    return program_dir;
}

// Asked anew on every call.
fs::path resource_base_dir() {
    if (base_dir_override()) {
        return *base_dir_override();
    }
    if (const std::unique_ptr<char, SdlFree> base{SDL_GetBasePath()}) {
        return resource_base_for(relko::path_from_utf8(base.get()));
    }
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path(".") : cwd;
}

void set_resource_base_dir_for_tests(std::optional<fs::path> dir) {
    base_dir_override() = std::move(dir);
}

fs::path get_resource_path(const fs::path& relative_path) {
    return resource_base_dir() / relative_path;
}

namespace {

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

std::optional<fs::path> get_font_path() {
    for (const fs::path& candidate : font_file_candidates()) {
        if (const fs::path resolved = get_resource_path(candidate); file_exists(resolved)) {
            return resolved;
        }
    }
    return std::nullopt;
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
    for (const fs::path& candidate : font_file_candidates()) {
        if (const fs::path resolved = get_resource_path(candidate); file_exists(resolved)) {
            if (auto font = usable(resolved)) {
                return font;
            }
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

double _clamp(double value, double minimum, double maximum) {
    return std::max(minimum, std::min(maximum, value));
}

std::optional<Point> map_client_to_surface(BrowserPage* page, int surface_width, int surface_height,
                                           double client_x, double client_y) {
    const auto m = read_metrics(page);
    if (!m) {
        return std::nullopt;
    }
    // Without left and top the rectangle cannot be placed; the press then
    // takes its next fallback.
    if (!m->left || !m->top || !present_and_nonzero(m->width) || !present_and_nonzero(m->height)) {
        return std::nullopt;
    }
    if (!std::isfinite(client_x) || !std::isfinite(client_y)) {
        return std::nullopt;
    }
    const double rel_x = _clamp((client_x - *m->left) / *m->width, 0.0, 1.0);
    const double rel_y = _clamp((client_y - *m->top) / *m->height, 0.0, 1.0);
    return Point{static_cast<int>(rel_x * surface_width), static_cast<int>(rel_y * surface_height)};
}

std::optional<Point> _map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                               double client_y) {
    const int w = screen != nullptr ? screen->w : 0;
    const int h = screen != nullptr ? screen->h : 0;
    return map_client_to_surface(browser_page(), w, h, client_x, client_y);
}

std::optional<Point> touch_pos_for(const SDL_Event& event, int surface_width, int surface_height,
                                   bool web, BrowserPage* page) {
    if (is_mouse_button(event)) {
        return Point{event.button.x, event.button.y};
    }
    // Only the two kinds of press have a position; anything else (a key)
    // has none, even when the page recorded a pointer.
    if (!is_finger(event)) {
        return std::nullopt;
    }
    if (web) {
        if (const auto m = read_metrics(page)) {
            if (m->clientX && m->clientY) {
                if (auto p = map_client_to_surface(page, surface_width, surface_height, *m->clientX,
                                                   *m->clientY)) {
                    return p;
                }
            }
            if (present_and_nonzero(m->viewportWidth) && present_and_nonzero(m->viewportHeight)) {
                if (auto p = map_client_to_surface(page, surface_width, surface_height,
                                                   event.tfinger.x * *m->viewportWidth,
                                                   event.tfinger.y * *m->viewportHeight)) {
                    return p;
                }
            }
        }
    }
    const double x = event.tfinger.x;
    const double y = event.tfinger.y;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    return Point{static_cast<int>(_clamp(x, 0.0, 1.0) * surface_width),
                 static_cast<int>(_clamp(y, 0.0, 1.0) * surface_height)};
}

std::optional<Point> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen) {
    const int w = screen != nullptr ? screen->w : 0;
    const int h = screen != nullptr ? screen->h : 0;
    return touch_pos_for(event, w, h, IS_WEB_PLATFORM, browser_page());
}

}  // namespace boramnip

// The one place that asks what the program runs on and where its files are.
#pragma once

#include "platform/browser_page.h"
#include "shared/font.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace boramnip {

#ifdef __EMSCRIPTEN__
inline constexpr bool IS_WEB_PLATFORM = true;
#else
inline constexpr bool IS_WEB_PLATFORM = false;
#endif

// Lower-case platform identifier: "win32", "darwin", "linux", "emscripten".
std::string platform_identifier();
std::string get_platform();  // "Windows", "macOS", "Linux" or the identifier
bool is_windows();
bool is_macos();
bool is_linux();

void setup_media_environment();
std::string get_font_name();

// The folder that holds the game's assets folder at run time.
std::filesystem::path resource_base_dir();
// The same for a program in `program_dir`: that folder when the assets lie
// beside the program, else the installed data folder relative to it.
std::filesystem::path resource_base_for(const std::filesystem::path& program_dir);
std::filesystem::path get_resource_path(const std::filesystem::path& relative_path);
std::optional<std::filesystem::path> get_font_path();
// Test hook: makes resource_base_dir() return `dir` (std::nullopt restores
// the real lookup).
void set_resource_base_dir_for_tests(std::optional<std::filesystem::path> dir);

// Always yields a font; one without a face when nothing at all can be opened.
std::unique_ptr<relko::Font> load_ui_font(int size);

using Point = std::pair<int, int>;

// Position of a left-button or finger press on a surface of the given size.
std::optional<Point> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen);

double _clamp(double value, double minimum, double maximum);
std::optional<Point> _map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                               double client_y);

// The same with the build flag and the page passed in, so that the browser
// branches run in native tests against a fake page.
std::optional<Point> touch_pos_for(const SDL_Event& event, int surface_width, int surface_height,
                                   bool web, BrowserPage* page);
std::optional<Point> map_client_to_surface(BrowserPage* page, int surface_width, int surface_height,
                                           double client_x, double client_y);

}  // namespace boramnip

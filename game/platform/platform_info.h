// What the program runs on, asked in one place, and the set-up the media
// library needs there before it starts.
#pragma once

#include <string>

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

// Before the media library starts: the process's DPI awareness on Windows,
// the audio driver on Linux unless the user chose one.
void setup_media_environment();

}  // namespace boramnip

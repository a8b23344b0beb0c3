#include "platform/platform_info.h"

#include "shared/windows_api.h"

#include <cstdlib>

namespace boramnip {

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

}  // namespace boramnip

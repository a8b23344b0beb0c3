/*
 * Starts SDL on construction, turns a failed or invisible start into a StartupError, and shuts SDL
 * down on destruction. The driver check comes after SDL_Init, since only then is the chosen driver
 * known.
 */
#include "platform/media_session.h"

#include "content/language.h"
#include "platform/platform_info.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace boramnip {

namespace {

bool names_driver(std::string_view requested, std::string_view driver) {
    // SDL reads the variable as a comma-separated list of names.
    while (!requested.empty()) {
        const auto comma = requested.find(',');
        // Without a comma, substr takes the whole rest: "x11,dummy" gives "x11", then "dummy".
        const std::string_view name = requested.substr(0, comma);
        // Sizes are compared first, so a mere prefix such as "dum" does not match and neither view
        // is read past its end.
        if (name.size() == driver.size() &&
            SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        requested.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

bool invisible_driver_refused(const std::string& driver, const char* requested) {
    if (driver != "offscreen" && driver != "dummy") {
        return false;
    }
    return requested == nullptr || !names_driver(requested, driver);
}

MediaSession::MediaSession() {
    setup_media_environment();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        const std::string error = SDL_GetError();
        // A constructor that throws gets no destructor call, so SDL is shut down here, after its
        // error text is copied.
        SDL_Quit();
        throw StartupError("no usable video driver (" + error + ")");
    }
    // With no display at all SDL falls back to a driver that draws into
    // memory: the game would run where nobody can see it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (invisible_driver_refused(name, std::getenv("SDL_VIDEODRIVER"))) {
        SDL_Quit();
        throw StartupError("no display found (only the \"" + name + "\" video driver started)");
    }
}

MediaSession::~MediaSession() {
    // SDL_ttf is not started by the constructor, so it is closed only if it is running, and before
    // SDL itself.
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }
    SDL_Quit();
}

int report_startup_failure(const std::string& reason) {
    const std::string line =
        std::string(GAME_TITLE) + ": " + std::string(CANNOT_START_TEXT) + ": " + reason;
    std::cerr << line << std::endl;
#ifdef _WIN32
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, std::string(GAME_TITLE).c_str(), line.c_str(),
                             nullptr);
#endif
    return 1;
}

}  // namespace boramnip

// The media library's lifetime: started once when the program starts and
// shut down once when it ends, whichever build and however it ends.
#pragma once

#include <stdexcept>
#include <string>

namespace boramnip {

// The program cannot start: no display, no usable video driver.
class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MediaSession {
  public:
    // Starts video, timer and events; throws StartupError when there is no
    // display to show the game on.
    MediaSession();
    ~MediaSession();
    MediaSession(const MediaSession&) = delete;
    MediaSession& operator=(const MediaSession&) = delete;
};

// The video drivers that show nothing on any screen, taken only when
// SDL_VIDEODRIVER (the variable's value as given, may be null) names them.
bool invisible_driver_refused(const std::string& driver, const char* requested);

// One line on stderr and, on Windows, where a double-clicked program has no
// console, a message box with the same words. Returns the exit status.
int report_startup_failure(const std::string& reason);

}  // namespace boramnip

#include "platform/display_size.h"

#include <SDL.h>

namespace boramnip {

ScreenSize get_optimal_screen_size() {
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas; the layout always uses its full design size.
    return {};
#else
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return {};
    }
    return screen_size_for_desktop(mode.w, mode.h);
#endif
}

}  // namespace boramnip

// The window size read from the desktop: the one place the settings touch SDL.
#pragma once

#include "content/constants.h"

namespace boramnip {

// 1440x900 in the browser build; on the desktop the size rule applied to the
// desktop's current display mode, or 1440x900 if SDL cannot tell. SDL's
// video must be started (MediaSession).
ScreenSize get_optimal_screen_size();

}  // namespace boramnip

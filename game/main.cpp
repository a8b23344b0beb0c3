#include "display_size.h"
#include "entry.h"
#include "platform_utils.h"
#include "web_entry.h"

#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[]) {
    // Settings first, before anything is printed: the window and type sizes
    // follow from the desktop size.
    boramnip::init_settings_from_display();
    if constexpr (boramnip::IS_WEB_PLATFORM) {
        return boramnip::run_web();
    }
    return boramnip::run_desktop();
}

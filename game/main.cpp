/*
 * Picks the web or desktop entry at compile time and returns its result.
 */
#include "entry.h"
#include "platform/platform_info.h"
#include "web_entry.h"

#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[]) {
    if constexpr (boramnip::IS_WEB_PLATFORM) {
        return boramnip::run_web();
    }
    return boramnip::run_desktop();
}

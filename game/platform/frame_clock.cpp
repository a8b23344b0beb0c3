/*
 * Sleeps off what is left of a frame, measured from the counter value the previous tick stored.
 */
#include "platform/frame_clock.h"

namespace boramnip {

void FrameClock::tick(int fps) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(fps > 0 ? fps : 60);
    Uint64 now = SDL_GetPerformanceCounter();
    if (last_count_ != 0 && now - last_count_ < period) {
        const Uint64 wait_ms = (period - (now - last_count_)) * 1000 / frequency;
        if (wait_ms > 0) {
            SDL_Delay(static_cast<Uint32>(wait_ms));
        }
        // Read again so that the next period starts after the sleep, not before it.
        now = SDL_GetPerformanceCounter();
    }
    last_count_ = now;
}

}  // namespace boramnip

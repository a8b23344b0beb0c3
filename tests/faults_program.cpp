// The desktop program with one difference: two presses of Space wait in the
// event queue before the first frame, so that it is in the middle of a game
// (one question answered) when the faults test sends it a signal. The
// dummy video driver takes no input, and this is the only way in.
#include "entry.h"
#include "sdl_events.h"

#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[]) {
    return boramnip::run_desktop([] {
        for (int i = 0; i < 2; ++i) {
            boramnip::testing::push_event(boramnip::testing::key_down(SDLK_SPACE));
        }
    });
}

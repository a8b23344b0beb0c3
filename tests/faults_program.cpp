// The desktop program with one difference: two presses of Space wait in the
// event queue before the first frame, so that it is in the middle of a game
// (one question answered) when the faults test sends it a signal. The
// dummy video driver takes no input, and this is the only way in.
#include "entry.h"

#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[]) {
    return boramnip::run_desktop([] {
        for (int i = 0; i < 2; ++i) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = SDLK_SPACE;
            SDL_PushEvent(&event);
        }
    });
}

// Input events as SDL makes them, for the tests to hand to the game or to
// push onto SDL's queue.
#pragma once

#include <SDL.h>

namespace boramnip::testing {

inline SDL_Event key_down(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    event.key.state = SDL_PRESSED;
    return event;
}

inline SDL_Event mouse_down(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    event.button.state = SDL_PRESSED;
    return event;
}

// x and y as fractions of the window, as SDL gives a finger.
inline SDL_Event finger_down(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.touchId = 1;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

inline SDL_Event wheel(int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

inline void push_event(SDL_Event event) {
    SDL_PushEvent(&event);
}

}  // namespace boramnip::testing

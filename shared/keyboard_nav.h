// Arrow-key focus movement among rectangles (rect_focus.h) and the focus ring.
#pragma once

#include "shared/geometry.h"
#include "shared/rect_focus.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace relko {

// The arrow a key is, if it is one.
std::optional<FocusMove> focus_move_of(SDL_Keycode key);

// key is SDLK_LEFT, SDLK_RIGHT, SDLK_UP or SDLK_DOWN; any other key keeps
// the (corrected) current index.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key);

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding = 6,
                     int width = 4, int radius = 18);

}  // namespace relko

// Arrow-key focus movement among rectangles, decided by their centres alone.
#pragma once

#include "geometry.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace relko {

// key is SDLK_LEFT, SDLK_RIGHT, SDLK_UP or SDLK_DOWN.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key);

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding = 6,
                     int width = 4, int radius = 18);

// Older selector kept for games of the family; same result for arrow keys.
int move_selection_by_rects(int current_index, const std::vector<Rect>& rects, SDL_Keycode key);

}  // namespace relko

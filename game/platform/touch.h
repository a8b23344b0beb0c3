// Where a press lands on the frame: a mouse button at its pixel, a finger
// from SDL's normalised coordinates or, in the browser, from where the page
// saw the pointer on its canvas.
#pragma once

#include "platform/browser_page.h"

#include <SDL.h>

#include <optional>
#include <utility>

namespace boramnip {

using Point = std::pair<int, int>;

// Position of a left-button or finger press on a surface of the given size;
// `web`: the browser build, where the page's pointer is asked first.
std::optional<Point> touch_pos_for(const SDL_Event& event, int surface_width, int surface_height,
                                   bool web, BrowserPage* page);
// A point of the page (CSS pixels) on the surface the canvas shows, clamped
// to its edges; none when the page gave no usable canvas rectangle.
std::optional<Point> map_client_to_surface(BrowserPage* page, int surface_width, int surface_height,
                                           double client_x, double client_y);

}  // namespace boramnip

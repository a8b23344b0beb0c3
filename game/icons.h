// Pictures from assets/icons, decoded and scaled once per (name, size).
#pragma once

#include <SDL.h>

#include <string>

namespace boramnip {

// The picture fitted into a max_size square (never enlarged), or nullptr
// when it cannot be loaded. The program-wide cache owns the surface, and a
// failure is remembered too, so a missing file costs one attempt per size.
SDL_Surface* load_icon(const std::string& name, int max_size);

// Forgets every cached picture (tests that swap the resource folder).
void clear_icon_cache();

}  // namespace boramnip

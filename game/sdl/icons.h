// Pictures from assets/icons, decoded once per name and scaled once per
// (name, size).
#pragma once

#include "content/constants.h"
#include "shared/draw_pictures.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace boramnip {

// The picture fitted into a max_size square (never enlarged). A money
// picture that cannot be loaded (missing, damaged, or a PNG claiming a size
// beyond the limits of picture_file.h) comes back as its plain stand-in
// (money_piece.h); any other such picture as nullptr. The program-wide
// cache owns the surface, and a failure is remembered too, so a missing
// file costs one attempt per size.
SDL_Surface* load_icon(const std::string& name, int max_size);

// The size load_icon gives for that picture and square, measured from the
// picture decoded once: nothing is scaled for a size only measured.
std::optional<ScreenSize> icon_size(const std::string& name, int max_size);

// Draws a picture with its top-left corner at (x, y): the pixels that
// SDL_BlitSurface gives. Where the picture lands wholly on one colour (the
// white board), its blend over that colour is kept, per picture and colour,
// and drawing it becomes a copy, when the shortcuts are taken.
void blit_icon(SDL_Surface* screen, SDL_Surface* picture, int x, int y,
               relko::Shortcuts shortcuts = relko::Shortcuts::On);

// Forgets every cached picture (tests that swap the resource folder).
void clear_icon_cache();

}  // namespace boramnip

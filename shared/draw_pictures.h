// Pictures drawn with the same pixels as SDL's blit but less work: opaque
// pictures copied with ordinary stores, and the one colour of an area, over
// which a kept blend of a text or a picture is drawn as such a copy.
#pragma once

#include <SDL.h>

#include <optional>

namespace relko {

// Whether drawing takes the shortcuts that give the same pixels with less
// work: drawing onto one colour from a kept blend over that colour (texts,
// pictures, a veil) instead of blending every pixel again, and leaving out
// of a background fill what opaque panels cover next. A value the painter
// passes in; tests turn them off to compare with plain SDL drawing.
enum class Shortcuts : bool { Off = false, On = true };

// The opaque picture (blend mode none, the screen's format) at (x, y): the
// pixels SDL's blit gives, copied with ordinary stores. SDL's copy streams
// past the cache when the rows happen to be aligned, so the next frame's
// fill over them would wait on memory. Any other case goes to SDL's blit.
void copy_opaque(SDL_Surface* screen, SDL_Surface* picture, int x, int y);
// The same for the picture's rows [first, first + count), which land where
// those rows of the whole picture would.
void copy_opaque_rows(SDL_Surface* screen, SDL_Surface* picture, int x, int y, int first,
                      int count);

// The one pixel value of every pixel of the area (nullptr: the whole
// surface), or nothing when two differ or the area is not all on the
// surface.
std::optional<Uint32> uniform_pixel(const SDL_Surface* surface, const SDL_Rect* area = nullptr);

}  // namespace relko

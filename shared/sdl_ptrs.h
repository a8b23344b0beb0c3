// Owning handles for SDL resources: each frees itself with SDL's own function.
#pragma once

#include "shared/geometry.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace relko {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using TtfFontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

inline SDL_Rect to_sdl(const Rect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}
inline SDL_Color to_sdl(Color c, Uint8 alpha = 255) {
    return SDL_Color{c.r, c.g, c.b, alpha};
}
inline Uint32 map_rgb(const SDL_Surface* s, Color c) {
    return SDL_MapRGB(s->format, c.r, c.g, c.b);
}

}  // namespace relko

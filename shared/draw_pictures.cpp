// Opaque pictures copied with ordinary stores, and the one colour of an
// area: what the kept blends of texts and pictures are drawn with.
#include "shared/draw_pictures.h"

#include <cstddef>
#include <cstring>

namespace relko {

// The null check stands here because the picture's height is read; a null screen is caught by the
// call.
void copy_opaque(SDL_Surface* screen, SDL_Surface* picture, int x, int y) {
    if (picture != nullptr) {
        copy_opaque_rows(screen, picture, x, y, 0, picture->h);
    }
}

// Copies rows with memcpy when the whole strip lies inside the picture and the screen's clip and
// both surfaces allow direct access; otherwise SDL's blit does the clipping and conversion. The
// blend mode is not looked at, so the copy matches the blit only for a picture without blending.
void copy_opaque_rows(SDL_Surface* screen, SDL_Surface* picture, int x, int y, int first,
                      int count) {
    if (screen == nullptr || picture == nullptr || count <= 0) {
        return;
    }
    SDL_Rect from{0, first, picture->w, count};
    // With y = 100, first = 10 and count = 5, the strip lands on screen rows 110 to 114.
    SDL_Rect where{x, y + first, picture->w, count};
    const SDL_Rect& clip = screen->clip_rect;
    const bool inside = first >= 0 && first + count <= picture->h && where.x >= clip.x &&
                        where.y >= clip.y && where.x + where.w <= clip.x + clip.w &&
                        where.y + where.h <= clip.y + clip.h;
    if (!inside || picture->format->format != screen->format->format ||
        screen->format->BytesPerPixel != 4 || SDL_MUSTLOCK(screen) || SDL_MUSTLOCK(picture) ||
        screen->pixels == nullptr || picture->pixels == nullptr) {
        SDL_BlitSurface(picture, &from, screen, &where);
        return;
    }
    // Only the picture's width is copied: a pitch may be larger, and the two may differ, so each
    // pointer advances by its own.
    const auto row_bytes = static_cast<std::size_t>(picture->w) * 4;
    auto* out = static_cast<unsigned char*>(screen->pixels) +
                static_cast<std::ptrdiff_t>(where.y) * screen->pitch +
                static_cast<std::ptrdiff_t>(x) * 4;
    const auto* in = static_cast<const unsigned char*>(picture->pixels) +
                     static_cast<std::ptrdiff_t>(first) * picture->pitch;
    for (int row = 0; row < count; ++row, out += screen->pitch, in += picture->pitch) {
        std::memcpy(out, in, row_bytes);
    }
}
std::optional<Uint32> uniform_pixel(const SDL_Surface* surface, const SDL_Rect* area) {
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) ||
        surface->pixels == nullptr) {
        return std::nullopt;
    }
    const SDL_Rect box = area != nullptr ? *area : SDL_Rect{0, 0, surface->w, surface->h};
    if (box.w <= 0 || box.h <= 0 || box.x < 0 || box.y < 0 || box.x + box.w > surface->w ||
        box.y + box.h > surface->h) {
        return std::nullopt;
    }
    const auto* top = static_cast<const unsigned char*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(box.y) * surface->pitch +
                      static_cast<std::ptrdiff_t>(box.x) * 4;
    const auto* first_row = reinterpret_cast<const Uint32*>(top);
    const Uint32 first = first_row[0];
    // Collects every bit in which a pixel differs from the first, with no branch per pixel: 0x11
    // and 0x13 leave 0x02, and only a row of one value leaves 0.
    Uint32 differs = 0;
    for (int x = 0; x < box.w; ++x) {
        differs |= first_row[x] ^ first;
    }
    if (differs != 0) {
        return std::nullopt;
    }
    // Every further row against the first, at the C library's memcmp speed.
    const std::size_t row_bytes = static_cast<std::size_t>(box.w) * 4;
    // The first row holds one value by now, so a row with the same bytes holds that value too.
    for (int y = 1; y < box.h; ++y) {
        if (std::memcmp(top + static_cast<std::ptrdiff_t>(y) * surface->pitch, top, row_bytes) !=
            0) {
            return std::nullopt;
        }
    }
    return first;
}

}  // namespace relko

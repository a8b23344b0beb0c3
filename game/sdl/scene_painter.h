// The SDL painter: a frame's canvas onto a surface, item by item, with the
// shortcuts that give the same pixels with less work. A canvas equal to the
// one the surface shows is not painted at all.
#pragma once

#include "frame/canvas.h"
#include "sdl/font_shelf.h"
#include "shared/draw_pictures.h"
#include "shared/sdl_ptrs.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace boramnip {

class ScenePainter {
  public:
    explicit ScenePainter(FontShelf& fonts) : fonts_(fonts) {}

    // Paints the canvas onto the surface; false (and nothing drawn) when
    // the surface already shows this canvas.
    bool paint(const Canvas& canvas, SDL_Surface* target);

    // The next canvas is painted whatever the last one was: the picture
    // may have been lost (the window was uncovered, input came).
    void mark_dirty() { dirty_ = true; }
    // Off: every canvas is painted (tests and measures compare).
    void set_skip_unchanged(bool on) { skip_unchanged_ = on; }
    // Off: every pixel drawn as plain SDL draws it (tests compare).
    void set_shortcuts(relko::Shortcuts shortcuts) { shortcuts_ = shortcuts; }

  private:
    void fill_background(const Canvas& canvas, Uint32 background);
    // The white veil of `alpha` over the whole surface; `plain`: the
    // surface is not yet filled and would be all this pixel value.
    void lay_veil(const Canvas& canvas, std::uint8_t alpha, std::optional<Uint32> plain);

    FontShelf& fonts_;
    relko::Shortcuts shortcuts_ = relko::Shortcuts::On;
    bool skip_unchanged_ = true;
    bool dirty_ = true;
    SDL_Surface* target_ = nullptr;  // the surface the last canvas was painted on
    std::optional<Canvas> shown_;    // the canvas that surface shows
    // Where that canvas came from, and its revision there.
    const Canvas* shown_from_ = nullptr;
    std::uint64_t shown_revision_ = 0;
    relko::SurfacePtr veil_;
    // What SDL's blend of the white veil makes of one pixel value, worked
    // out once per colour, opacity and surface.
    struct VeiledColor {
        Uint32 under;
        std::uint8_t alpha;
        Uint32 format;
        int width;
        std::optional<Uint32> result;
    };
    std::optional<VeiledColor> veiled_color_;
};

}  // namespace boramnip

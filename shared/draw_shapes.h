// Shapes and fills for large, calm screens: filled rectangles, panels with
// rounded corners and an outline inside their edge, and a background fill
// that leaves out the panels painted over it next.
#pragma once

#include "shared/geometry.h"

#include <SDL.h>

#include <cstddef>

namespace relko {

// What a panel leaves in its fill colour whatever its corners' curves: the
// inside between the corners' rows at its full width, and the inside
// between the corners' columns at its full height, less the boxes of the
// texts drawn on it since. A text drawn there takes its kept blend over the
// fill without reading the pixels back.
class PanelInside {
  public:
    PanelInside() = default;
    PanelInside(const Rect& wide, const Rect& tall, Color fill);

    // The first row of the box from which every pixel of it still has the
    // fill's value: box.y when all of them do, box.y + box.h when none do.
    int plain_from(const SDL_Rect& box) const;
    // Something was drawn over the box.
    void cover(const SDL_Rect& box);
    Color fill() const { return fill_; }

  private:
    // Enough for a panel's few texts; a panel with more keeps no plain part.
    static constexpr int kMostCovered = 8;
    Rect wide_;
    Rect tall_;
    Color fill_;
    SDL_Rect covered_[kMostCovered] = {};
    int covered_count_ = 0;
};

// Filled rounded rectangle with a rounded outline inside its edge.
PanelInside draw_panel(SDL_Surface* screen, const Rect& rect, Color fill_color, Color border_color,
                       int radius = 20, int border_width = 2);

// SDL_FillRect with the same pixels (clipped to the surface's clip
// rectangle; nullptr fills all of it), written with ordinary stores. SDL's
// own fill bypasses the cache, so whatever is drawn over a fill next, and
// the copy to the window, would read it back from memory.
void fill_rect(SDL_Surface* screen, const SDL_Rect* rect, Uint32 pixel);

// A rounded rectangle as the panels draw it (radius 0: square corners).
struct RoundedRect {
    Rect rect;
    int radius = 0;
};

// fill_rect of the whole clip area except the holes, which keep their
// pixels (an empty hole leaves nothing out). A hole is exactly the pixels
// that draw_panel of it paints, corners included, so a panel drawn over
// the hole writes each of its pixels only once.
void fill_rect_around(SDL_Surface* screen, Uint32 pixel, const RoundedRect* holes,
                      std::size_t count);

// The band of the given width along the inside of the rounded rectangle's
// edge (the focus ring).
void draw_rounded_outline(SDL_Surface* screen, const Rect& rect, Color color, int radius,
                          int width);

}  // namespace relko

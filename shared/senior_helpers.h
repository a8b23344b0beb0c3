// Stateless drawing primitives and word wrapping for large, calm screens.
#pragma once

#include "shared/font.h"
#include "shared/geometry.h"

#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    bool holds(const SDL_Rect& box) const { return box.h > 0 && plain_from(box) == box.y; }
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

// Panel (radius 18, border 3) with a centred label, wrapped when too wide.
void draw_button(SDL_Surface* screen, const Rect& rect, std::string_view label, const Font& font,
                 Color fill_color, Color border_color, Color text_color);

// Greedy word wrap measured with the font; always at least one line.
std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width);

enum class Align { Center, Left };

void draw_wrapped_text(SDL_Surface* screen, std::string_view text, const Font& font, Color color,
                       const Rect& rect, int line_gap = 8, Align align = Align::Center,
                       PanelInside* on = nullptr);

// Where each line of a button label or a wrapped text block goes: the
// top-left corner of the line's rendered box (measured width x font height).
// The drawing functions blit exactly these; they are exposed so that layouts
// can be checked without reading pixels.
struct PlacedText {
    std::string text;
    int x = 0;
    int y = 0;
    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};
std::vector<PlacedText> layout_button_label(const Rect& rect, std::string_view label,
                                            const Font& font);
std::vector<PlacedText> layout_wrapped_text(std::string_view text, const Font& font,
                                            const Rect& rect, int line_gap = 8,
                                            Align align = Align::Center);

// SDL_FillRect with the same pixels (clipped to the surface's clip
// rectangle; nullptr fills all of it), written with ordinary stores. SDL's
// own fill bypasses the cache, so whatever is drawn over a fill next, and
// the copy to the window, would read it back from memory.
void fill_rect(SDL_Surface* screen, const SDL_Rect* rect, Uint32 pixel);

// The opaque picture (blend mode none, the screen's format) at (x, y): the
// pixels SDL's blit gives, copied with ordinary stores. SDL's copy streams
// past the cache when the rows happen to be aligned, so the next frame's
// fill over them would wait on memory. Any other case goes to SDL's blit.
void copy_opaque(SDL_Surface* screen, SDL_Surface* picture, int x, int y);
// The same for the picture's rows [first, first + count), which land where
// those rows of the whole picture would.
void copy_opaque_rows(SDL_Surface* screen, SDL_Surface* picture, int x, int y, int first,
                      int count);

// Shortcuts that give the same pixels with less work: drawing onto one
// colour from a kept blend over that colour (texts here, and the game's
// pictures and veil) instead of blending every pixel again, and leaving out
// of a background fill what opaque panels cover next. On by default; tests
// switch them off to compare with plain SDL drawing.
void set_draw_shortcuts(bool enabled);
bool draw_shortcuts();

// A rounded rectangle as the panels draw it (radius 0: square corners).
struct RoundedRect {
    Rect rect;
    int radius = 0;
};

// fill_rect of the whole clip area except the holes, which keep their
// pixels (an empty hole leaves nothing out). A hole is exactly the pixels
// that draw_panel or fill_rounded_rect of it paints, corners included, so
// a panel drawn next over the hole writes each of its pixels only once.
void fill_rect_around(SDL_Surface* screen, Uint32 pixel, const RoundedRect* holes,
                      std::size_t count);

// The one pixel value of every pixel of the area (nullptr: the whole
// surface), or nothing when two differ or the area is not all on the
// surface.
std::optional<Uint32> uniform_pixel(const SDL_Surface* surface, const SDL_Rect* area = nullptr);

// Shapes shared by the panels, the header bar, the toast and the focus ring.
void fill_rounded_rect(SDL_Surface* screen, const Rect& rect, Color color, int radius);
// The band of the given width along the inside of the rounded rectangle's edge.
void draw_rounded_outline(SDL_Surface* screen, const Rect& rect, Color color, int radius,
                          int width);

// Blits a font-rendered text with its box centred on (cx, cy) or its
// top-left corner at (x, y). Empty text draws nothing. `on`: the panel just
// painted under the text with nothing but its texts drawn over it since
// (draw_panel's result), whose fill the text's box need not be checked for.
void blit_text_centered(SDL_Surface* screen, const Font& font, std::string_view text, Color color,
                        int cx, int cy, PanelInside* on = nullptr);
void blit_text_at(SDL_Surface* screen, const Font& font, std::string_view text, Color color, int x,
                  int y, PanelInside* on = nullptr);

}  // namespace relko

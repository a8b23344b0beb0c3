// Word wrap measured with the font, and texts drawn at their places: one
// line at a point, a wrapped block centred in a box, a button's label.
#pragma once

#include "shared/draw_pictures.h"
#include "shared/draw_shapes.h"
#include "shared/font.h"
#include "shared/geometry.h"

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace relko {

// Greedy word wrap measured with the font; always at least one line.
std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width);

enum class Align { Center, Left };

void draw_wrapped_text(SDL_Surface* screen, std::string_view text, const Font& font, Color color,
                       const Rect& rect, int line_gap = 8, Align align = Align::Center,
                       PanelInside* on = nullptr, Shortcuts shortcuts = Shortcuts::On);

// Panel (radius 18, border 3) with a centred label, wrapped when too wide.
inline constexpr int kButtonRadius = 18;
inline constexpr int kButtonBorder = 3;
void draw_button(SDL_Surface* screen, const Rect& rect, std::string_view label, const Font& font,
                 Color fill_color, Color border_color, Color text_color,
                 Shortcuts shortcuts = Shortcuts::On);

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

// Blits a font-rendered text with its box centred on (cx, cy) or its
// top-left corner at (x, y). Empty text draws nothing. `on`: the panel just
// painted under the text with nothing but its texts drawn over it since
// (draw_panel's result), whose fill the text's box need not be checked for.
void blit_text_centered(SDL_Surface* screen, const Font& font, std::string_view text, Color color,
                        int cx, int cy, PanelInside* on = nullptr,
                        Shortcuts shortcuts = Shortcuts::On);
void blit_text_at(SDL_Surface* screen, const Font& font, std::string_view text, Color color, int x,
                  int y, PanelInside* on = nullptr, Shortcuts shortcuts = Shortcuts::On);

}  // namespace relko

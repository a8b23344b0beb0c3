// Word wrap measured with the font, and a line of text drawn at its place
// (where each line of a wrapped text goes is the scene's: frame/).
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

// Lines that may hold a file's path, wrapped to a width, and a calm panel
// of such lines: where the records report went, where the rows went when
// the log could not take them.
#pragma once

#include "shared/font.h"
#include "shared/geometry.h"

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// Greedy wrap that breaks at spaces (dropping them) and after the path
// separators '/' and '\' (keeping them), so that a long path is cut between
// its folders; a piece wider than the width on its own stays whole.
std::vector<std::string> wrap_with_paths(std::string_view text, const relko::Font& font, int width);

// The lines, each wrapped to the rectangle's width, centred in it one under
// the other; returns the height they took.
int draw_path_lines(SDL_Surface* screen, const std::vector<std::string>& lines,
                    const relko::Font& font, relko::Color color, const relko::Rect& box);

// The lines on a soft panel as wide as `width`, centred on (cx, cy).
void draw_notice(SDL_Surface* screen, const std::vector<std::string>& lines,
                 const relko::Font& font, int width, int cx, int cy);

}  // namespace boramnip

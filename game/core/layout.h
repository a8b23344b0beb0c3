// Where things go on a screen of a given size: a plain value, so that
// another screen size (or shape) is only another value.
#pragma once

#include "constants.h"
#include "geometry.h"

#include <vector>

namespace boramnip {

struct Layout {
    ScreenSize screen;
    FontSizes fonts;
    friend bool operator==(const Layout&, const Layout&) = default;
};

// The layout for a window of that size.
Layout layout_for_screen(ScreenSize screen);

// The play screen: the board (with its text area) and the options below it.
struct PlayLayout {
    relko::Rect board;
    relko::Rect prompt;
    std::vector<relko::Rect> options;
    friend bool operator==(const PlayLayout&, const PlayLayout&) = default;
};

// `tall`: the question text has more than four lines, so the board grows
// and the options shrink.
PlayLayout lay_out_play(const Layout& layout, int option_count, int columns, bool tall);

}  // namespace boramnip

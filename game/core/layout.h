// Where things go on a screen of a given size: a plain value, so that
// another screen size (or shape) is only another value.
#pragma once

#include "content/constants.h"
#include "shared/geometry.h"

#include <vector>

namespace boramnip {

// A landscape screen keeps the one layout the game always had; a screen
// taller than wide stacks everything in one column for a phone held upright.
enum class Orientation { Landscape, Upright };

struct Layout {
    ScreenSize screen;
    FontSizes fonts;
    Orientation orientation = Orientation::Landscape;
    friend bool operator==(const Layout&, const Layout&) = default;

    bool upright() const { return orientation == Orientation::Upright; }
    // The header bar's panel; in an upright layout it has two rows (the
    // numbers, then the instruction).
    relko::Rect top_bar() const;
    // Where the answer's toast goes: at the bottom of a landscape screen,
    // over the board's lower part when upright, so it never hides an option.
    relko::Rect toast_band() const;
};

// The gap between the board's pictures, across a row and between rows.
inline constexpr int kPictureGap = 12;

// The layout for a window of that size: landscape when at least as wide as
// high, else upright (with type sizes for a phone's stage).
Layout layout_for_screen(ScreenSize screen);

// The drawing size for a viewport of that shape: the landscape design size
// as it is, or an upright stage 900 wide and as tall as the shape asks.
ScreenSize drawing_size_for_viewport(ScreenSize landscape, double viewport_width,
                                     double viewport_height);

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

// The board's pictures: each fitted into a square of `size`, `columns` to a
// row. A landscape board keeps its one centred row; an upright board wraps
// the pictures into as many rows as keep each one largest. `aspects` holds
// each picture's height over its width (a banknote 0.5, a coin 1; missing
// ones count as 1), so that a row of notes takes only the height it needs.
struct PictureGrid {
    int size = 0;
    int columns = 1;
    friend bool operator==(const PictureGrid&, const PictureGrid&) = default;
};
PictureGrid lay_out_pictures(const Layout& layout, const relko::Rect& board, int count,
                             const std::vector<double>& aspects = {});
// The bands the rows of `count` pictures take on the board, top to bottom,
// with how many pictures each holds, written into `rows` in the room it has
// (a frame like the last allocates nothing).
struct PictureRow {
    relko::Rect band;
    int count = 0;
};
void picture_rows_into(std::vector<PictureRow>& rows, const Layout& layout, const PictureGrid& grid,
                       const relko::Rect& board, int count, const std::vector<double>& aspects);

}  // namespace boramnip

// What the canvas shows in one frame, as plain values in painting order:
// every panel and fill with its rectangle, every line of text at its place
// with its type size and colour (wrapped texts and buttons' labels are
// their lines), every picture. The painter paints exactly these and knows
// no screen; a screen is whatever items its scene lists.
#pragma once

#include "content/constants.h"
#include "shared/geometry.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace boramnip {

// A filled panel with a rounded outline of `border_width` inside its edge.
struct PanelShape {
    relko::Rect rect;
    relko::Color fill;
    relko::Color border;
    int radius = 0;
    int border_width = 0;
    friend bool operator==(const PanelShape&, const PanelShape&) = default;
};

// A rectangle of one colour.
struct PlainFill {
    relko::Rect rect;
    relko::Color color;
    friend bool operator==(const PlainFill&, const PlainFill&) = default;
};

// A white veil of this opacity over the whole frame.
struct Veil {
    std::uint8_t alpha = 0;
    friend bool operator==(const Veil&, const Veil&) = default;
};

// A picture at its place; `fit` is the square it was fitted into.
struct PicturePlace {
    std::string name;
    int fit = 0;
    relko::Rect rect;
    friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// One line of text: its box (the text's measured width by its type size's
// height) with its top-left corner at (x, y). `on_panel`: it lies on the
// plain inside of the panel listed before it, with only texts between.
struct TextLine {
    std::string text;
    int size = 0;
    relko::Color color;
    int x = 0;
    int y = 0;
    bool on_panel = false;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// The keyboard's focus frame around a rectangle.
struct FocusFrame {
    relko::Rect rect;
    relko::Color color;
    friend bool operator==(const FocusFrame&, const FocusFrame&) = default;
};

using CanvasItem = std::variant<PanelShape, PlainFill, Veil, PicturePlace, TextLine, FocusFrame>;

// The whole canvas: the background under everything, then the items.
struct Canvas {
    ScreenSize size;
    relko::Color background;
    std::vector<CanvasItem> items;
    // Counts the times its maker listed the items anew: a canvas of the
    // same revision from the same maker is the same canvas, unread.
    std::uint64_t revision = 0;
    // Equal when they show the same, whatever their revisions.
    friend bool operator==(const Canvas& a, const Canvas& b) {
        return a.size == b.size && a.background == b.background && a.items == b.items;
    }
};

}  // namespace boramnip

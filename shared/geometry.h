// Integer rectangles and RGB colours shared by every drawing module.
#pragma once

#include <cstdint>

namespace relko {

// Python-style floor division: centres and centred boxes must match the
// layout tables even for odd and negative sizes.
constexpr int floor_div(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Color, Color) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    constexpr int centerx() const { return x + floor_div(w, 2); }
    constexpr int centery() const { return y + floor_div(h, 2); }

    // Left and top edges inside, right and bottom edges outside.
    constexpr bool contains(int px, int py) const {
        return x <= px && px < x + w && y <= py && py < y + h;
    }

    // Grows (or shrinks, for negative amounts) around the centre; callers
    // always pass even amounts.
    constexpr Rect inflated(int dw, int dh) const {
        return Rect{x - dw / 2, y - dh / 2, w + dw, h + dh};
    }

    // A box of the given size centred on (cx, cy).
    static constexpr Rect centered_at(int cx, int cy, int w, int h) {
        return Rect{cx - floor_div(w, 2), cy - floor_div(h, 2), w, h};
    }
};

}  // namespace relko

// Shapes and fills, rasterised as horizontal spans: panels, rounded
// rectangles and outlines, and the background fill that leaves out the
// panels drawn over it next.
#include "shared/draw_shapes.h"

#include "shared/sdl_ptrs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace relko {

namespace {

// A pixel belongs to a shape when its centre lies inside it. Each shape gives,
// per row, how far its span is inset from the rectangle's left and right
// edges (the shapes are left-right symmetric); runs of rows with the same
// span are filled as one rectangle, so a large panel costs a few dozen fills
// instead of one per pixel.

// Inset from each side of a rounded rectangle's row `from_edge` rows from its
// top or bottom, for a corner of `radius` (from_edge < radius).
int corner_inset(int radius, int from_edge) {
    const double r = radius;
    const double dy = r - (from_edge + 0.5);
    const double extent = std::sqrt(std::max(0.0, r * r - dy * dy));
    // Pixel column c (from the edge) is inside when r - (c + 0.5) <= extent.
    return std::max(0, static_cast<int>(std::ceil(r - 0.5 - extent)));
}

// A rectangle with rounded corners whose corner rows are worked out once:
// the shapes are asked for the same few rows many times over (a background
// fill asks every hole for every row where one of them curves).
struct Shape {
    // Corners up to this radius keep their rows' insets; larger ones (no
    // panel here has one) are worked out on every request.
    static constexpr int kKeptRadius = 64;

    Rect rect;
    int radius = 0;  // already limited to the rect
    std::int16_t corner[kKeptRadius] = {};

    Shape() = default;
    Shape(const Rect& r, int corner_radius) : rect(r), radius(corner_radius) {
        for (int row = 0; row < std::min(radius, kKeptRadius); ++row) {
            corner[row] = static_cast<std::int16_t>(corner_inset(radius, row));
        }
    }

    bool empty() const { return rect.w <= 0 || rect.h <= 0; }

    // Inset of the span on row y from each side, or -1 when the row is
    // outside the shape.
    int inset(int y) const {
        const int row = y - rect.y;
        if (empty() || row < 0 || row >= rect.h) {
            return -1;
        }
        const int from_edge = std::min(row, rect.h - 1 - row);
        if (from_edge >= radius) {
            return 0;
        }
        return radius <= kKeptRadius ? corner[from_edge] : corner_inset(radius, from_edge);
    }

    // The rows [first, last) where the span is the whole width.
    std::pair<int, int> straight_rows() const { return {rect.y + radius, rect.bottom() - radius}; }
};

Shape rounded_shape(const Rect& rect, int radius) {
    const int limit = std::max(0, std::min(rect.w, rect.h) / 2);
    return Shape{rect, std::clamp(radius, 0, limit)};
}

// The shape's boundary moved inward by `width` pixels on every side.
Shape inner_shape(const Shape& outer, int width) {
    return Shape{Rect{outer.rect.x + width, outer.rect.y + width, outer.rect.w - 2 * width,
                      outer.rect.h - 2 * width},
                 std::max(0, outer.radius - width)};
}

// Merges vertically adjacent spans of equal extent into one rectangle fill.
class SpanPainter {
  public:
    SpanPainter(SDL_Surface* screen, Uint32 pixel) : screen_(screen), pixel_(pixel) {}
    SpanPainter(const SpanPainter&) = delete;
    SpanPainter& operator=(const SpanPainter&) = delete;
    ~SpanPainter() { flush(); }

    // The span [x0, x1) on `rows` rows from y.
    void add(int y, int x0, int x1, int rows = 1) {
        if (x1 <= x0) {
            flush();
            return;
        }
        if (run_.h > 0 && run_.x == x0 && run_.w == x1 - x0 && run_.y + run_.h == y) {
            run_.h += rows;
            return;
        }
        flush();
        run_ = SDL_Rect{x0, y, x1 - x0, rows};
    }

    void flush() {
        if (run_.h > 0) {
            fill_rect(screen_, &run_, pixel_);
        }
        run_ = SDL_Rect{0, 0, 0, 0};
    }

  private:
    SDL_Surface* screen_;
    Uint32 pixel_;
    SDL_Rect run_{0, 0, 0, 0};
};

// Rows of `rect` that can reach the surface at all.
std::pair<int, int> visible_rows(const SDL_Surface* screen, const Rect& rect) {
    const SDL_Rect& clip = screen->clip_rect;
    return {std::max(rect.y, clip.y), std::min(rect.bottom(), clip.y + clip.h)};
}

void fill_shape(SDL_Surface* screen, const Shape& shape, Color color) {
    if (screen == nullptr || shape.empty()) {
        return;
    }
    SpanPainter paint(screen, map_rgb(screen, color));
    const auto [top, bottom] = visible_rows(screen, shape.rect);
    const auto [straight_top, straight_bottom] = shape.straight_rows();
    for (int y = top; y < bottom; ++y) {
        if (y >= straight_top && y < straight_bottom) {
            // The rows between the corners in one go.
            const int rows = std::min(straight_bottom, bottom) - y;
            paint.add(y, shape.rect.x, shape.rect.right(), rows);
            y += rows - 1;
            continue;
        }
        const int in = shape.inset(y);
        if (in < 0) {
            paint.flush();
            continue;
        }
        paint.add(y, shape.rect.x + in, shape.rect.right() - in);
    }
}

// Spans of row y that a panel of `outer` with a border of `width` paints:
// the border on the left [x0, i0), the inside [i0, i1) and the border on the
// right [i1, x1). Rows the inner shape misses are border from x0 to x1
// (i0 == i1 == x1). False when the row is outside the shape.
struct PanelRow {
    int x0, i0, i1, x1;
};

bool panel_row(const Shape& outer, const Shape& inner, int y, PanelRow& row) {
    const int out_in = outer.inset(y);
    if (out_in < 0) {
        return false;
    }
    row.x0 = outer.rect.x + out_in;
    row.x1 = outer.rect.right() - out_in;
    if (row.x1 <= row.x0) {
        return false;
    }
    const int in_in = inner.inset(y);
    if (in_in < 0) {
        row.i0 = row.i1 = row.x1;
        return true;
    }
    // The inner span never reaches beyond the outer one; clamp in case
    // rounding puts them a pixel apart the wrong way.
    row.i0 = std::clamp(inner.rect.x + in_in, row.x0, row.x1);
    row.i1 = std::clamp(inner.rect.right() - in_in, row.i0, row.x1);
    return true;
}

// A filled shape with a border of `width` pixels along the inside of its
// edge, each pixel written once (the inside with `fill`, the band with
// `border`); nothing of the inside when `fill` is empty.
void paint_panel_shape(SDL_Surface* screen, const Shape& outer, std::optional<Color> fill,
                       Color border, int width) {
    if (screen == nullptr || outer.empty()) {
        return;
    }
    if (width <= 0) {
        if (fill) {
            fill_shape(screen, outer, *fill);
        }
        return;
    }
    const Shape inner = inner_shape(outer, width);
    if (inner.empty()) {
        fill_shape(screen, outer, border);
        return;
    }
    const Uint32 border_pixel = map_rgb(screen, border);
    SpanPainter left(screen, border_pixel);
    SpanPainter right(screen, border_pixel);
    std::optional<SpanPainter> middle;
    if (fill) {
        middle.emplace(screen, map_rgb(screen, *fill));
    }
    const auto [top, bottom] = visible_rows(screen, outer.rect);
    // Between the outer corners, and inside the band's top and bottom
    // edges, every row is the same: the sides of the band and the inside.
    const int straight_top = std::max(outer.straight_rows().first, inner.rect.y);
    const int straight_bottom = std::min(outer.straight_rows().second, inner.rect.bottom());
    for (int y = top; y < bottom; ++y) {
        PanelRow row{};
        if (y >= straight_top && y < straight_bottom) {
            const int rows = std::min(straight_bottom, bottom) - y;
            const int i0 = outer.rect.x + width;
            const int i1 = outer.rect.right() - width;
            left.add(y, outer.rect.x, i0, rows);
            if (middle) {
                middle->add(y, i0, i1, rows);
            }
            right.add(y, i1, outer.rect.right(), rows);
            y += rows - 1;
            continue;
        }
        if (!panel_row(outer, inner, y, row)) {
            left.flush();
            right.flush();
            if (middle) {
                middle->flush();
            }
            continue;
        }
        left.add(y, row.x0, row.i0);
        if (middle) {
            middle->add(y, row.i0, row.i1);
        }
        right.add(y, row.i1, row.x1);
    }
}

bool contains(const Rect& outer, const SDL_Rect& box) {
    return box.x >= outer.x && box.y >= outer.y && box.x + box.w <= outer.right() &&
           box.y + box.h <= outer.bottom();
}

}  // namespace

void fill_rect(SDL_Surface* screen, const SDL_Rect* rect, Uint32 pixel) {
    if (screen == nullptr) {
        return;
    }
    if (screen->format->BytesPerPixel != 4 || SDL_MUSTLOCK(screen) || screen->pixels == nullptr) {
        SDL_FillRect(screen, rect, pixel);
        return;
    }
    SDL_Rect area = screen->clip_rect;
    if (rect != nullptr && !SDL_IntersectRect(rect, &screen->clip_rect, &area)) {
        return;
    }
    auto* row = static_cast<unsigned char*>(screen->pixels) +
                static_cast<std::ptrdiff_t>(area.y) * screen->pitch +
                static_cast<std::ptrdiff_t>(area.x) * 4;
    for (int y = 0; y < area.h; ++y, row += screen->pitch) {
        // Up to the first 16-byte boundary one pixel at a time: the wide
        // stores of the rest then never straddle two cache lines, which made
        // a span that starts anywhere (a panel's) much slower to fill than a
        // whole screen row.
        auto* out = reinterpret_cast<Uint32*>(row);
        int left = area.w;
        while (left > 0 && (reinterpret_cast<std::uintptr_t>(out) & 15u) != 0) {
            *out++ = pixel;
            --left;
        }
        std::fill_n(out, left, pixel);
    }
}
void fill_rect_around(SDL_Surface* screen, Uint32 pixel, const RoundedRect* holes,
                      std::size_t count) {
    if (screen == nullptr) {
        return;
    }
    const SDL_Rect& clip = screen->clip_rect;
    // Row by row: the spans between the holes that cross the row.
    constexpr std::size_t kMostHoles = 16;
    if (count > kMostHoles) {
        fill_rect(screen, nullptr, pixel);
        return;
    }
    // Empty holes leave nothing out and cross no row.
    Shape shapes[kMostHoles];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Shape shape = rounded_shape(holes[i].rect, holes[i].radius);
        if (!shape.empty()) {
            shapes[kept++] = shape;
        }
    }
    // A column span [x0, x1), kept as plain ints: the buffers below are
    // filled anew on every row that needs it, never cleared.
    struct Span {
        int x0;
        int x1;
        bool operator==(const Span&) const = default;
    };
    // The gaps of one row; runs of rows with the same gaps are filled as
    // one rectangle each, so the rows beside the panels' straight sides cost
    // a handful of fills, not one per row.
    struct Gaps {
        Span at[kMostHoles + 1];
        std::size_t count = 0;
        bool operator==(const Gaps& other) const {
            return count == other.count && std::equal(at, at + count, other.at);
        }
    };
    Gaps buffers[2];
    Gaps* run = &buffers[0];
    Gaps* row = &buffers[1];
    int run_top = clip.y;
    const auto flush = [&](int bottom) {
        for (std::size_t i = 0; i < run->count; ++i) {
            const Span& gap = run->at[i];
            const SDL_Rect area{gap.x0, run_top, gap.x1 - gap.x0, bottom - run_top};
            fill_rect(screen, &area, pixel);
        }
    };
    // The first row after y whose gaps may differ from row y's: the next
    // top, bottom or start of a corner, or the next row inside a corner.
    const auto next_change = [&](int y) {
        int next = clip.y + clip.h;
        for (std::size_t i = 0; i < kept; ++i) {
            const Rect& r = shapes[i].rect;
            const int radius = shapes[i].radius;
            const int at = y < r.y                   ? r.y
                           : y < r.y + radius        ? y + 1
                           : y < r.bottom() - radius ? r.bottom() - radius
                           : y < r.bottom()          ? y + 1
                                                     : next;
            next = std::min(next, at);
        }
        return next;
    };
    Span spans[kMostHoles];
    for (int y = clip.y; y < clip.y + clip.h; y = std::max(y + 1, next_change(y))) {
        std::size_t crossing = 0;
        for (std::size_t i = 0; i < kept; ++i) {
            const int in = shapes[i].inset(y);
            if (in < 0) {
                continue;
            }
            // In order of their left ends (then right ends), by insertion:
            // a row crosses a handful of holes at most.
            const Span span{shapes[i].rect.x + in, shapes[i].rect.right() - in};
            std::size_t at = crossing++;
            while (at > 0 && (spans[at - 1].x0 > span.x0 ||
                              (spans[at - 1].x0 == span.x0 && spans[at - 1].x1 > span.x1))) {
                spans[at] = spans[at - 1];
                --at;
            }
            spans[at] = span;
        }
        row->count = 0;
        int x = clip.x;
        for (std::size_t i = 0; i < crossing; ++i) {
            if (spans[i].x1 <= spans[i].x0) {
                continue;
            }
            if (spans[i].x0 > x) {
                row->at[row->count++] = Span{x, spans[i].x0};
            }
            x = std::max(x, spans[i].x1);
        }
        if (x < clip.x + clip.w) {
            row->at[row->count++] = Span{x, clip.x + clip.w};
        }
        if (!(*row == *run)) {
            flush(y);
            std::swap(run, row);
            run_top = y;
        }
    }
    flush(clip.y + clip.h);
}

void draw_rounded_outline(SDL_Surface* screen, const Rect& rect, Color color, int radius,
                          int width) {
    paint_panel_shape(screen, rounded_shape(rect, radius), std::nullopt, color, width);
}

PanelInside::PanelInside(const Rect& wide, const Rect& tall, Color fill)
    : wide_(wide), tall_(tall), fill_(fill) {}

int PanelInside::plain_from(const SDL_Rect& box) const {
    const int bottom = box.y + box.h;
    if (box.w <= 0 || box.h <= 0 || covered_count_ > kMostCovered ||
        !(contains(wide_, box) || contains(tall_, box))) {
        return bottom;
    }
    // Below every earlier text that reaches into the box.
    int from = box.y;
    for (int i = 0; i < covered_count_; ++i) {
        if (SDL_HasIntersection(&covered_[i], &box)) {
            from = std::max(from, std::min(bottom, covered_[i].y + covered_[i].h));
        }
    }
    return from;
}

void PanelInside::cover(const SDL_Rect& box) {
    if (covered_count_ < kMostCovered) {
        covered_[covered_count_] = box;
    }
    ++covered_count_;
}

PanelInside draw_panel(SDL_Surface* screen, const Rect& rect, Color fill_color, Color border_color,
                       int radius, int border_width) {
    // The same pixels as the fill and then the outline over it, in one pass.
    const Shape outer = rounded_shape(rect, radius);
    paint_panel_shape(screen, outer, fill_color, border_color, border_width);
    // A corner's curve reaches at most its radius in from either edge, and
    // the inside begins past the border; with no inside, nothing is plain.
    const int band = std::max(0, border_width);
    const int corner = std::max(outer.radius, band);
    if (rect.w <= 2 * band || rect.h <= 2 * band) {
        return PanelInside{};
    }
    return PanelInside{Rect{rect.x + band, rect.y + corner, rect.w - 2 * band, rect.h - 2 * corner},
                       Rect{rect.x + corner, rect.y + band, rect.w - 2 * corner, rect.h - 2 * band},
                       fill_color};
}

}  // namespace relko

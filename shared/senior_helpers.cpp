#include "shared/senior_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace relko {

namespace {

// ---- Shapes, rasterised as horizontal spans --------------------------------
//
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

// ---- Wrapping ----------------------------------------------------------------

// Byte length of the white-space character starting at s[i], or 0. Covers the
// ASCII separators and the Unicode spaces a translated text may contain (no-
// break space, the typographic spaces, the ideographic space).
std::size_t space_length(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    const unsigned c = at(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x1f)) {
        return 1;
    }
    if (c == 0xc2 && (at(1) == 0x85 || at(1) == 0xa0)) {
        return 2;
    }
    if (c == 0xe1 && at(1) == 0x9a && at(2) == 0x80) {
        return 3;  // U+1680
    }
    if (c == 0xe2 && at(1) == 0x80) {
        const unsigned d = at(2);
        if ((d >= 0x80 && d <= 0x8a) || d == 0xa8 || d == 0xa9 || d == 0xaf) {
            return 3;  // U+2000-200A, U+2028, U+2029, U+202F
        }
    }
    if (c == 0xe2 && at(1) == 0x81 && at(2) == 0x9f) {
        return 3;  // U+205F
    }
    if (c == 0xe3 && at(1) == 0x80 && at(2) == 0x80) {
        return 3;  // U+3000
    }
    return 0;
}

std::vector<std::string_view> split_words(std::string_view paragraph) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    std::size_t start = 0;
    bool in_word = false;
    while (i < paragraph.size()) {
        const std::size_t space = space_length(paragraph, i);
        if (space > 0) {
            if (in_word) {
                words.push_back(paragraph.substr(start, i - start));
                in_word = false;
            }
            i += space;
            continue;
        }
        if (!in_word) {
            start = i;
            in_word = true;
        }
        ++i;
    }
    if (in_word) {
        words.push_back(paragraph.substr(start));
    }
    return words;
}

void wrap_paragraph(std::string_view paragraph, const Font& font, int max_width,
                    std::vector<std::string>& lines) {
    const std::vector<std::string_view> words = split_words(paragraph);
    if (words.empty()) {
        lines.emplace_back();
        return;
    }
    std::string current(words.front());
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string candidate = current;
        candidate += ' ';
        candidate += words[i];
        if (font.measure(candidate) <= max_width) {
            current = std::move(candidate);
        } else {
            lines.push_back(std::move(current));
            current = std::string(words[i]);
        }
    }
    lines.push_back(std::move(current));
}

bool contains(const Rect& outer, const SDL_Rect& box) {
    return box.x >= outer.x && box.y >= outer.y && box.x + box.w <= outer.right() &&
           box.y + box.h <= outer.bottom();
}

constexpr int kButtonRadius = 18;
constexpr int kButtonBorder = 3;
constexpr int kButtonSideMargins = 28;
constexpr int kButtonVerticalMargins = 12;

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

void copy_opaque(SDL_Surface* screen, SDL_Surface* picture, int x, int y) {
    if (picture != nullptr) {
        copy_opaque_rows(screen, picture, x, y, 0, picture->h);
    }
}

void copy_opaque_rows(SDL_Surface* screen, SDL_Surface* picture, int x, int y, int first,
                      int count) {
    if (screen == nullptr || picture == nullptr || count <= 0) {
        return;
    }
    SDL_Rect from{0, first, picture->w, count};
    SDL_Rect where{x, y + first, picture->w, count};
    const SDL_Rect& clip = screen->clip_rect;
    const bool inside = first >= 0 && first + count <= picture->h && where.x >= clip.x &&
                        where.y >= clip.y && where.x + where.w <= clip.x + clip.w &&
                        where.y + where.h <= clip.y + clip.h;
    if (!inside || picture->format->format != screen->format->format ||
        screen->format->BytesPerPixel != 4 || SDL_MUSTLOCK(screen) || SDL_MUSTLOCK(picture) ||
        screen->pixels == nullptr || picture->pixels == nullptr) {
        SDL_BlitSurface(picture, &from, screen, &where);
        return;
    }
    const auto row_bytes = static_cast<std::size_t>(picture->w) * 4;
    auto* out = static_cast<unsigned char*>(screen->pixels) +
                static_cast<std::ptrdiff_t>(where.y) * screen->pitch +
                static_cast<std::ptrdiff_t>(x) * 4;
    const auto* in = static_cast<const unsigned char*>(picture->pixels) +
                     static_cast<std::ptrdiff_t>(first) * picture->pitch;
    for (int row = 0; row < count; ++row, out += screen->pitch, in += picture->pitch) {
        std::memcpy(out, in, row_bytes);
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

void fill_rounded_rect(SDL_Surface* screen, const Rect& rect, Color color, int radius) {
    fill_shape(screen, rounded_shape(rect, radius), color);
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

namespace {
bool g_draw_shortcuts = true;
}

void set_draw_shortcuts(bool enabled) {
    g_draw_shortcuts = enabled;
}

bool draw_shortcuts() {
    return g_draw_shortcuts;
}

std::optional<Uint32> uniform_pixel(const SDL_Surface* surface, const SDL_Rect* area) {
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) ||
        surface->pixels == nullptr) {
        return std::nullopt;
    }
    const SDL_Rect box = area != nullptr ? *area : SDL_Rect{0, 0, surface->w, surface->h};
    if (box.w <= 0 || box.h <= 0 || box.x < 0 || box.y < 0 || box.x + box.w > surface->w ||
        box.y + box.h > surface->h) {
        return std::nullopt;
    }
    const auto* top = static_cast<const unsigned char*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(box.y) * surface->pitch +
                      static_cast<std::ptrdiff_t>(box.x) * 4;
    const auto* first_row = reinterpret_cast<const Uint32*>(top);
    const Uint32 first = first_row[0];
    Uint32 differs = 0;
    for (int x = 0; x < box.w; ++x) {
        differs |= first_row[x] ^ first;
    }
    if (differs != 0) {
        return std::nullopt;
    }
    // Every further row against the first, at the C library's memcmp speed.
    const std::size_t row_bytes = static_cast<std::size_t>(box.w) * 4;
    for (int y = 1; y < box.h; ++y) {
        if (std::memcmp(top + static_cast<std::ptrdiff_t>(y) * surface->pitch, top, row_bytes) !=
            0) {
            return std::nullopt;
        }
    }
    return first;
}

void blit_text_at(SDL_Surface* screen, const Font& font, std::string_view text, Color color, int x,
                  int y, PanelInside* on) {
    if (screen == nullptr || text.empty()) {
        return;
    }
    // Text nearly always lies on one colour (a panel, the background): its
    // blend over that colour is kept, and drawing it becomes a copy. Only a
    // box wholly inside the clip area qualifies, so SDL blends the same rows
    // in both cases; the box is the rendered one (measured width x height).
    // On a panel's plain inside the colour is the panel's fill as the fill
    // wrote it; anywhere else it is read back.
    SDL_Rect dst{x, y, font.measure(text), font.height()};
    const bool flat_format = screen->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(screen);
    const int plain_from = on != nullptr && flat_format ? on->plain_from(dst) : dst.y + dst.h;
    if (on != nullptr) {
        on->cover(dst);
    }
    const SDL_Rect& clip = screen->clip_rect;
    if (draw_shortcuts() && dst.x >= clip.x && dst.y >= clip.y &&
        dst.x + dst.w <= clip.x + clip.w && dst.y + dst.h <= clip.y + clip.h) {
        if (plain_from < dst.y + dst.h) {
            // The rows over an earlier text of the panel are blended by SDL,
            // as those rows of the whole box would be (SDL blends each pixel
            // on its own); the rest are the kept blend over the fill.
            const int blended = plain_from - dst.y;
            SDL_Surface* flat =
                font.render_over(text, color, map_rgb(screen, on->fill()), screen->format);
            SDL_Surface* rendered = blended > 0 ? font.render(text, color) : nullptr;
            const auto fits = [&](const SDL_Surface* s) {
                return s != nullptr && s->w == dst.w && s->h == dst.h;
            };
            if (fits(flat) && (blended == 0 || fits(rendered))) {
                if (blended > 0) {
                    SDL_Rect top{0, 0, dst.w, blended};
                    SDL_Rect where{dst.x, dst.y, dst.w, blended};
                    SDL_BlitSurface(rendered, &top, screen, &where);
                }
                copy_opaque_rows(screen, flat, dst.x, dst.y, blended, dst.h - blended);
                return;
            }
        } else if (const auto under = uniform_pixel(screen, &dst)) {
            SDL_Surface* flat = font.render_over(text, color, *under, screen->format);
            if (flat != nullptr && flat->w == dst.w && flat->h == dst.h) {
                copy_opaque(screen, flat, dst.x, dst.y);
                return;
            }
        }
    }
    SDL_Surface* rendered = font.render(text, color);
    if (rendered == nullptr) {
        return;
    }
    dst = SDL_Rect{x, y, rendered->w, rendered->h};
    if (on != nullptr) {
        on->cover(dst);
    }
    SDL_BlitSurface(rendered, nullptr, screen, &dst);
}

void blit_text_centered(SDL_Surface* screen, const Font& font, std::string_view text, Color color,
                        int cx, int cy, PanelInside* on) {
    if (screen == nullptr || text.empty()) {
        return;
    }
    const Rect box = Rect::centered_at(cx, cy, font.measure(text), font.height());
    blit_text_at(screen, font, text, color, box.x, box.y, on);
}

std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width) {
    if (const std::vector<std::string>* memo = font.find_wrap(text, max_width)) {
        return *memo;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrap_paragraph(text.substr(start, end == std::string_view::npos ? text.npos : end - start),
                       font, max_width, lines);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    font.store_wrap(text, max_width, lines);
    return lines;
}

namespace {

// The lines of the text wrapped to the width, handed to `use`: the font's
// memo itself when it has them, so that a steady frame copies no line.
template <class Use>
void with_wrapped_lines(std::string_view text, const Font& font, int max_width, Use&& use) {
    if (const std::vector<std::string>* memo = font.find_wrap(text, max_width)) {
        use(*memo);
        return;
    }
    use(wrap_text(text, font, max_width));
}

// Where each line of a button label goes, handed to place(line, x, y).
template <class Place>
void place_button_label(const Rect& rect, std::string_view label, const Font& font, Place&& place) {
    const int inner_width = rect.w - kButtonSideMargins;
    const int cx = rect.centerx();
    const int cy = rect.centery();
    const int text_height = font.height();
    const int label_width = font.measure(label);
    if (label_width <= inner_width) {
        const Rect box = Rect::centered_at(cx, cy, label_width, text_height);
        place(label, box.x, box.y);
        return;
    }
    with_wrapped_lines(label, font, inner_width, [&](const std::vector<std::string>& lines) {
        const int skip = font.line_skip();
        const int fitting = skip > 0 ? floor_div(rect.h - kButtonVerticalMargins, skip) : 1;
        const std::size_t kept =
            std::min(lines.size(), static_cast<std::size_t>(std::max(1, fitting)));
        const int block_height = static_cast<int>(kept) * skip;
        int y = cy - floor_div(block_height, 2);
        for (std::size_t i = 0; i < kept; ++i) {
            const Rect box =
                Rect::centered_at(cx, y + floor_div(skip, 2), font.measure(lines[i]), text_height);
            place(lines[i], box.x, box.y);
            y += skip;
        }
    });
}

// Where each line of a wrapped text block goes, handed to place(line, x, y).
template <class Place>
void place_wrapped_text(std::string_view text, const Font& font, const Rect& rect, int line_gap,
                        Align align, Place&& place) {
    with_wrapped_lines(text, font, rect.w, [&](const std::vector<std::string>& lines) {
        const int step = font.line_skip() + line_gap;
        const int block_height = static_cast<int>(lines.size()) * step - line_gap;
        int y = rect.y + std::max(0, floor_div(rect.h - block_height, 2));
        for (const std::string& line : lines) {
            const int x =
                align == Align::Left ? rect.x : rect.centerx() - floor_div(font.measure(line), 2);
            place(line, x, y);
            y += step;
        }
    });
}

}  // namespace

std::vector<PlacedText> layout_button_label(const Rect& rect, std::string_view label,
                                            const Font& font) {
    std::vector<PlacedText> placed;
    place_button_label(rect, label, font, [&](std::string_view line, int x, int y) {
        placed.push_back(PlacedText{std::string(line), x, y});
    });
    return placed;
}

void draw_button(SDL_Surface* screen, const Rect& rect, std::string_view label, const Font& font,
                 Color fill_color, Color border_color, Color text_color) {
    PanelInside inside =
        draw_panel(screen, rect, fill_color, border_color, kButtonRadius, kButtonBorder);
    if (label.empty()) {
        return;
    }
    place_button_label(rect, label, font, [&](std::string_view line, int x, int y) {
        blit_text_at(screen, font, line, text_color, x, y, &inside);
    });
}

std::vector<PlacedText> layout_wrapped_text(std::string_view text, const Font& font,
                                            const Rect& rect, int line_gap, Align align) {
    std::vector<PlacedText> placed;
    place_wrapped_text(text, font, rect, line_gap, align, [&](std::string_view line, int x, int y) {
        placed.push_back(PlacedText{std::string(line), x, y});
    });
    return placed;
}

void draw_wrapped_text(SDL_Surface* screen, std::string_view text, const Font& font, Color color,
                       const Rect& rect, int line_gap, Align align, PanelInside* on) {
    place_wrapped_text(text, font, rect, line_gap, align, [&](std::string_view line, int x, int y) {
        blit_text_at(screen, font, line, color, x, y, on);
    });
}

}  // namespace relko

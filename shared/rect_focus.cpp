#include "shared/rect_focus.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace relko {

namespace {

struct Point {
    int x = 0;
    int y = 0;
};

Point rect_center(const Rect& r) {
    return Point{r.centerx(), r.centery()};
}

using Direction = FocusMove;

bool is_horizontal(Direction d) {
    return d == Direction::Left || d == Direction::Right;
}

// Strict: a centre level with the current one is never up or down of it.
bool direction_matches(Direction d, int dx, int dy) {
    switch (d) {
        case Direction::Left:
            return dx < 0;
        case Direction::Right:
            return dx > 0;
        case Direction::Up:
            return dy < 0;
        case Direction::Down:
            return dy > 0;
    }
    return false;
}

int primary_delta(Direction d, int dx, int dy) {
    switch (d) {
        case Direction::Left:
            return -dx;
        case Direction::Right:
            return dx;
        case Direction::Up:
            return -dy;
        case Direction::Down:
            return dy;
    }
    return 0;
}

int secondary_delta(Direction d, int dx, int dy) {
    return is_horizontal(d) ? std::abs(dy) : std::abs(dx);
}

// Coordinate along the direction of travel, signed so that larger is further.
int along(Direction d, Point p) {
    switch (d) {
        case Direction::Left:
            return -p.x;
        case Direction::Right:
            return p.x;
        case Direction::Up:
            return -p.y;
        case Direction::Down:
            return p.y;
    }
    return 0;
}

// When nothing lies beyond the current rectangle: the rectangle furthest in
// the pressed direction, nearest across, lowest index first.
int furthest_nearest_across(const std::vector<Rect>& rects, Direction d, Point current) {
    int best = 0;
    std::tuple<int, int> best_rank{0, 0};
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const Point c = rect_center(rects[static_cast<std::size_t>(i)]);
        const std::tuple<int, int> rank{-along(d, c),
                                        secondary_delta(d, c.x - current.x, c.y - current.y)};
        if (i == 0 || rank < best_rank) {
            best = i;
            best_rank = rank;
        }
    }
    return best;
}

// From a valid current index: the nearest centre strictly in the pressed
// direction, by distance along it, then across it, then index (the straight
// distance adds nothing: it follows from those two), else the furthest one.
int move_from(const std::vector<Rect>& rects, int current, Direction direction) {
    const Point origin = rect_center(rects[static_cast<std::size_t>(current)]);

    std::optional<std::tuple<int, int, int>> best;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == current) {
            continue;
        }
        const Point c = rect_center(rects[static_cast<std::size_t>(i)]);
        const int dx = c.x - origin.x;
        const int dy = c.y - origin.y;
        if (!direction_matches(direction, dx, dy)) {
            continue;
        }
        const std::tuple<int, int, int> score{primary_delta(direction, dx, dy),
                                              secondary_delta(direction, dx, dy), i};
        if (!best || score < *best) {
            best = score;
        }
    }
    if (best) {
        return std::get<2>(*best);
    }
    return furthest_nearest_across(rects, direction, origin);
}

}  // namespace

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    FocusMove move) {
    if (rects.empty()) {
        return 0;
    }
    int current = current_index.value_or(0);
    if (current < 0 || current >= static_cast<int>(rects.size())) {
        current = 0;
    }
    return move_from(rects, current, move);
}

}  // namespace relko

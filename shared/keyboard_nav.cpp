#include "shared/keyboard_nav.h"

#include "shared/draw_shapes.h"

#include <algorithm>

namespace relko {

std::optional<FocusMove> focus_move_of(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return FocusMove::Left;
        case SDLK_RIGHT:
            return FocusMove::Right;
        case SDLK_UP:
            return FocusMove::Up;
        case SDLK_DOWN:
            return FocusMove::Down;
        default:
            return std::nullopt;
    }
}

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key) {
    if (const auto move = focus_move_of(key)) {
        return move_rect_focus(rects, current_index, *move);
    }
    if (rects.empty()) {
        return 0;
    }
    const int current = current_index.value_or(0);
    return current < 0 || current >= static_cast<int>(rects.size()) ? 0 : current;
}

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Color color, int padding, int width,
                     int radius) {
    const Rect grown = rect.inflated(2 * padding, 2 * padding);
    const int corner =
        std::max(8, std::min({radius, floor_div(grown.w, 2), floor_div(grown.h, 2)}));
    draw_rounded_outline(screen, grown, color, corner, width);
}

}  // namespace relko

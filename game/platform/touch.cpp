#include "platform/touch.h"

#include <algorithm>
#include <cmath>

namespace boramnip {

namespace {

// The page's numbers come from outside the program: a NaN or an infinity
// counts as a member the page did not set, so that no garbage position
// (or undefined float-to-int conversion) can come of it.
std::optional<CanvasMetrics> read_metrics(BrowserPage* page) {
    if (page == nullptr) {
        return std::nullopt;
    }
    std::optional<CanvasMetrics> m = page->canvas_metrics();
    if (!m) {
        return std::nullopt;
    }
    for (auto* member : {&m->left, &m->top, &m->width, &m->height, &m->clientX, &m->clientY,
                         &m->viewportWidth, &m->viewportHeight}) {
        if (member->has_value() && !std::isfinite(**member)) {
            member->reset();
        }
    }
    return m;
}

bool present_and_nonzero(const std::optional<double>& v) {
    return v.has_value() && *v != 0.0;
}

bool is_mouse_button(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

bool is_finger(const SDL_Event& event) {
    return event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP ||
           event.type == SDL_FINGERMOTION;
}

}  // namespace

std::optional<Point> map_client_to_surface(BrowserPage* page, int surface_width, int surface_height,
                                           double client_x, double client_y) {
    const auto m = read_metrics(page);
    if (!m) {
        return std::nullopt;
    }
    // Without left and top the rectangle cannot be placed; the press then
    // takes its next fallback.
    if (!m->left || !m->top || !present_and_nonzero(m->width) || !present_and_nonzero(m->height)) {
        return std::nullopt;
    }
    if (!std::isfinite(client_x) || !std::isfinite(client_y)) {
        return std::nullopt;
    }
    const double rel_x = std::clamp((client_x - *m->left) / *m->width, 0.0, 1.0);
    const double rel_y = std::clamp((client_y - *m->top) / *m->height, 0.0, 1.0);
    return Point{static_cast<int>(rel_x * surface_width), static_cast<int>(rel_y * surface_height)};
}

std::optional<Point> touch_pos_for(const SDL_Event& event, int surface_width, int surface_height,
                                   bool web, BrowserPage* page) {
    if (is_mouse_button(event)) {
        return Point{event.button.x, event.button.y};
    }
    // Only the two kinds of press have a position; anything else (a key)
    // has none, even when the page recorded a pointer.
    if (!is_finger(event)) {
        return std::nullopt;
    }
    if (web) {
        if (const auto m = read_metrics(page)) {
            if (m->clientX && m->clientY) {
                if (auto p = map_client_to_surface(page, surface_width, surface_height, *m->clientX,
                                                   *m->clientY)) {
                    return p;
                }
            }
            if (present_and_nonzero(m->viewportWidth) && present_and_nonzero(m->viewportHeight)) {
                if (auto p = map_client_to_surface(page, surface_width, surface_height,
                                                   event.tfinger.x * *m->viewportWidth,
                                                   event.tfinger.y * *m->viewportHeight)) {
                    return p;
                }
            }
        }
    }
    const double x = event.tfinger.x;
    const double y = event.tfinger.y;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    return Point{static_cast<int>(std::clamp(x, 0.0, 1.0) * surface_width),
                 static_cast<int>(std::clamp(y, 0.0, 1.0) * surface_height)};
}

}  // namespace boramnip

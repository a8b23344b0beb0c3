// Where a frame of one size shows in a window of another: as large as fits
// with its shape kept, centred, the rest of the window plain background.
#pragma once

#include "content/constants.h"
#include "shared/geometry.h"

#include <algorithm>
#include <cmath>

namespace boramnip {

inline relko::Rect fitted_into(ScreenSize frame, int window_w, int window_h) {
    if (frame.width <= 0 || frame.height <= 0 || window_w <= 0 || window_h <= 0) {
        return {0, 0, frame.width, frame.height};
    }
    const double scale = std::min(static_cast<double>(window_w) / frame.width,
                                  static_cast<double>(window_h) / frame.height);
    const int w = std::clamp(static_cast<int>(std::lround(frame.width * scale)), 1, window_w);
    const int h = std::clamp(static_cast<int>(std::lround(frame.height * scale)), 1, window_h);
    return {relko::floor_div(window_w - w, 2), relko::floor_div(window_h - h, 2), w, h};
}

}  // namespace boramnip

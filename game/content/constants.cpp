#include "content/constants.h"

#include <algorithm>

namespace boramnip {

ScreenSize screen_size_for_desktop(int desktop_width, int desktop_height) {
    // Leave room for the window frame and task bar, but never go below the
    // size the layout was designed for: on a small desktop the window is
    // simply larger than the desktop.
    return {std::min(1440, std::max(1100, desktop_width - 60)),
            std::min(900, std::max(740, desktop_height - 90))};
}

FontSizes font_sizes_for_height(int screen_height) {
    // Integer thousandths, so the sizes come out exactly, with no float rounding.
    return {std::max(52, screen_height * 75 / 1000), std::max(38, screen_height * 55 / 1000),
            std::max(28, screen_height * 38 / 1000)};
}

LevelConfig get_level_config(int level_index) {
    if (level_index <= 5) {
        return {{10000, 5000, 1000}, 3, 0.0};
    }
    if (level_index <= 11) {
        return {{10000, 5000, 1000, 500, 100}, 4, 0.2};
    }
    if (level_index <= 16) {
        return {{50000, 10000, 5000, 1000, 500, 100}, 5, 0.35};
    }
    return {{50000, 10000, 5000, 1000, 500, 100, 50, 10}, 6, 0.45};
}

}  // namespace boramnip

// Everything about this game that is a number or a name rather than behaviour.
#pragma once

#include "shared/geometry.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace boramnip {

using relko::Color;

// The game's name in its session log: the `game` column and the log's file
// name (kestro_67_boramnip_sessions.csv).
inline constexpr std::string_view GAME_SESSION_KEY = "kestro_67_boramnip";

inline constexpr int FPS = 60;
inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int TRIALS_PER_LEVEL = 5;
inline constexpr int OPTION_COUNT = 4;
inline constexpr int FEEDBACK_DURATION = 72;
// After a wrong answer the count waits for the player; for its first frames
// it takes no press, so the second press of a double press or double click
// does not move past it unseen. Shorter than the answer's toast in either
// build: once the toast is gone, the count takes the player's press.
inline constexpr int WALKTHROUGH_SETTLE_FRAMES = 45;
static_assert(WALKTHROUGH_SETTLE_FRAMES < FEEDBACK_DURATION && WALKTHROUGH_SETTLE_FRAMES < FPS);
// A level with at most this many right of TRIALS_PER_LEVEL offers its
// repeat first (a shorter level in proportion).
inline constexpr int REPEAT_FIRST_AT_MOST_RIGHT = 2;
// A rest is offered after every this many levels.
inline constexpr int LEVELS_BETWEEN_RESTS = 4;

struct ScreenSize {
    int width = 1440;
    int height = 900;
    friend constexpr bool operator==(ScreenSize, ScreenSize) = default;
};

struct FontSizes {
    int large = 67;
    int medium = 49;
    int small = 34;
    friend constexpr bool operator==(FontSizes, FontSizes) = default;
};

// The window size for a desktop of the given size (pure: no display needed).
ScreenSize screen_size_for_desktop(int desktop_width, int desktop_height);
// The three type sizes for a window height.
FontSizes font_sizes_for_height(int screen_height);

struct Palette {
    Color WHITE{255, 255, 255};
    Color BLACK{48, 50, 62};
    Color DARK_GRAY{106, 110, 128};
    Color LIGHT_GRAY{236, 238, 246};
    Color BACKGROUND{248, 250, 246};
    Color PANEL{238, 245, 234};
    Color PANEL_BORDER{164, 192, 152};
    Color SUCCESS{73, 171, 112};
    Color ERROR{215, 95, 95};
    Color ACCENT{250, 191, 96};
    Color HEADER{100, 142, 88};
    Color SOFT_BLUE{240, 246, 236};
};
inline constexpr Palette COLORS{};

// The colour of a player's own, behind their name on the chooser's buttons:
// light and calm, each keeping the game's text colour (COLORS.BLACK) at a
// contrast of 4.5:1 or more, and far enough apart to tell at a glance (each
// next one the farthest from those before it, as the first players get
// them). The roster keeps each player's colour as its place in this list:
// add new colours at the end only.
inline constexpr std::array<Color, 8> PLAYER_COLORS{{
    {206, 238, 190},  // leaf green
    {238, 170, 238},  // orchid
    {178, 204, 230},  // sky blue
    {238, 182, 170},  // coral
    {170, 170, 238},  // periwinkle
    {170, 238, 238},  // aqua
    {234, 194, 220},  // pink
    {214, 214, 204},  // stone
}};

struct LevelConfig {
    std::vector<int> kinds;  // won, largest first
    int pieces = 0;
    double make_ratio = 0.0;
};

// A fresh record each call; the caller may change it freely.
LevelConfig get_level_config(int level_index);

}  // namespace boramnip

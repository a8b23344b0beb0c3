/*
 * Checks moving a keyboard focus among rectangles and drawing the ring that marks it. The movement
 * tests are pure index arithmetic: a list of rectangles, the current index and a key go in, and
 * the new index comes out, with no need to start SDL. The ring test draws on a surface in memory
 * and reads single pixels back, so its suite starts SDL's video once and quits it at the end.
 */
#include "shared/keyboard_nav.h"
#include "shared/sdl_ptrs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using relko::Color;
using relko::Rect;

constexpr SDL_Keycode kUp = SDLK_UP;
constexpr SDL_Keycode kDown = SDLK_DOWN;
constexpr SDL_Keycode kLeft = SDLK_LEFT;
constexpr SDL_Keycode kRight = SDLK_RIGHT;
// The order must match the columns of the tables in focus_cases, as k indexes both.
constexpr SDL_Keycode kArrows[] = {kUp, kDown, kLeft, kRight};

// Four equal buttons in one column, centres 139 px apart.
std::vector<Rect> column_of_four() {
    std::vector<Rect> rects;
    for (int i = 0; i < 4; ++i) {
        rects.push_back(Rect{160, 200 + 139 * i, 1120, 115});
    }
    return rects;
}

// 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
std::vector<Rect> grid_of_four() {
    return {{100, 100, 300, 200}, {420, 100, 300, 200}, {100, 320, 300, 200}, {420, 320, 300, 200}};
}

struct FocusCase {
    std::string name;
    std::vector<Rect> rects;
    std::optional<int> current;
    SDL_Keycode key;
    int expected;
};

std::vector<FocusCase> focus_cases() {
    std::vector<FocusCase> cases;
    // Rows: focus on 0..3; columns: Up, Down, Left, Right.
    const int column[4][4] = {{0, 1, 0, 0}, {0, 2, 1, 1}, {1, 3, 2, 2}, {2, 3, 3, 3}};
    // Focus doesn't wrap. From 1, top-right, Up and Right find nothing further and stay at 1, Down
    // goes to 3 and Left to 0.
    const int grid[4][4] = {{0, 2, 0, 1}, {1, 3, 0, 1}, {0, 2, 2, 3}, {1, 3, 2, 3}};
    for (int focus = 0; focus < 4; ++focus) {
        for (int k = 0; k < 4; ++k) {
            const std::string at = " from " + std::to_string(focus) + " key " + std::to_string(k);
            cases.push_back({"column" + at, column_of_four(), focus, kArrows[k], column[focus][k]});
            cases.push_back({"grid" + at, grid_of_four(), focus, kArrows[k], grid[focus][k]});
        }
    }
    // Centres (0,0), (0,-300), (400,-100): nearer along wins over in line.
    const std::vector<Rect> spread = {Rect::centered_at(0, 0, 40, 40),
                                      Rect::centered_at(0, -300, 40, 40),
                                      Rect::centered_at(400, -100, 40, 40)};
    // Button 1 is straight above but 300 px away; button 2 is 400 px to the side but only 100 px
    // up, so Up picks 2.
    cases.push_back({"distance along first", spread, 0, kUp, 2});
    for (SDL_Keycode key : kArrows) {
        // The result for an empty list is 0, which is no valid index there, so a caller must check
        // for emptiness before using it.
        cases.push_back({"empty list", {}, 0, key, 0});
        cases.push_back({"empty list, no focus", {}, std::nullopt, key, 0});
        const std::vector<Rect> same = {{10, 10, 100, 50}, {10, 10, 100, 50}};
        // Neither button lies ahead of the other, yet each arrow still leaves 1 for 0, so a button
        // hidden behind its twin can't trap the focus.
        cases.push_back({"coincident centres", same, 1, key, 0});
    }
    // A missing or out-of-range focus counts as 0 and the key then still acts, giving 1. Clamping
    // 7 to the last button would give 3 instead.
    cases.push_back({"absent focus", column_of_four(), std::nullopt, kDown, 1});
    cases.push_back({"focus past the end", column_of_four(), 7, kDown, 1});
    cases.push_back({"negative focus", column_of_four(), -1, kDown, 1});
    return cases;
}

TEST(MoveRectFocus, FollowsTheCentres) {
    for (const FocusCase& c : focus_cases()) {
        EXPECT_EQ(relko::move_rect_focus(c.rects, c.current, c.key), c.expected) << c.name;
    }
}

TEST(MoveRectFocus, OtherKeysKeepTheFocus) {
    const auto rects = column_of_four();
    EXPECT_EQ(relko::move_rect_focus(rects, 2, SDLK_SPACE), 2);
    EXPECT_EQ(relko::move_rect_focus(rects, 9, SDLK_a), 0) << "out of range counts as 0";
    EXPECT_EQ(relko::move_rect_focus({}, 3, SDLK_a), 0);
}

class FocusRing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
};

// Returns false for an untouched, all-zero pixel. Any other pixel must be exactly the ring's
// colour and fully opaque, so a blended edge fails the test. The coordinates are not checked and
// must lie within a 32-bit surface.
bool ring_at(const SDL_Surface* s, int x, int y, Color c) {
    // The pitch counts bytes, so the row is found through a byte pointer before x indexes whole
    // pixels.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
    if (a == 0 && r == 0 && g == 0 && b == 0) {
        return false;
    }
    EXPECT_TRUE(r == c.r && g == c.g && b == c.b && a == 255) << "at " << x << "," << y;
    return true;
}

TEST_F(FocusRing, SixPixelsOutsideFourWideWithLimitedRadius) {
    constexpr Color kAccent{255, 140, 0};
    struct Case {
        Rect option;
        Rect grown;
        int radius;
    };
    // Each side grows by 6, so a 4 px option becomes 16 px and its radius is held to half of that,
    // 8. The larger ones keep 18.
    const std::vector<Case> cases = {
        {{20, 20, 4, 4}, {14, 14, 16, 16}, 8},
        {{50, 50, 100, 60}, {44, 44, 112, 72}, 18},
        {{40, 40, 1120, 115}, {34, 34, 1132, 127}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option.w) + "x" + std::to_string(c.option.h));
        // The 10 px margin keeps the probes just outside the ring on the surface, and ring_at
        // relies on the pixels starting at zero.
        relko::SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(
            0, c.grown.right() + 10, c.grown.bottom() + 10, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_NE(screen, nullptr);
        relko::draw_rect_focus(screen.get(), c.option, kAccent);
        const SDL_Surface* s = screen.get();
        const Rect& g = c.grown;
        const int mx = g.centerx();
        const int my = g.centery();

        // Edge midpoints: four pixels of ring inside the grown edge, none
        // outside it and none further in.
        for (int d = 0; d < 4; ++d) {
            // bottom() and right() are one past the last pixel, hence the - 1: the first case
            // covers rows 14 to 29.
            EXPECT_TRUE(ring_at(s, mx, g.y + d, kAccent));
            EXPECT_TRUE(ring_at(s, mx, g.bottom() - 1 - d, kAccent));
            EXPECT_TRUE(ring_at(s, g.x + d, my, kAccent));
            EXPECT_TRUE(ring_at(s, g.right() - 1 - d, my, kAccent));
        }
        EXPECT_FALSE(ring_at(s, mx, g.y - 1, kAccent));
        EXPECT_FALSE(ring_at(s, mx, g.y + 4, kAccent));
        EXPECT_FALSE(ring_at(s, g.x - 1, my, kAccent));
        EXPECT_FALSE(ring_at(s, g.x + 4, my, kAccent));
        EXPECT_FALSE(ring_at(s, g.right(), my, kAccent));
        EXPECT_FALSE(ring_at(s, mx, g.bottom(), kAccent));
        EXPECT_FALSE(ring_at(s, c.option.centerx(), c.option.centery(), kAccent))
            << "nothing is filled";

        // Along the top-left diagonal, by the distance of the pixel centre
        // from the corner circle's centre (half a pixel of slack either way).
        for (int k = 0; k < c.radius; ++k) {
            // Pixel k's centre is k + 0.5 in from both edges, so it is radius - k - 0.5 from the
            // circle's centre on each axis. With radius 18, k = 4 gives 19.1 and must be clear, k
            // = 5 gives 17.7 and may be either, k = 6 and 7 give 16.3 and 14.8 and must be drawn,
            // and k = 8 gives 13.4 and must be clear.
            const double dist = (c.radius - k - 0.5) * std::sqrt(2.0);
            const bool drawn = ring_at(s, g.x + k, g.y + k, kAccent);
            if (dist > c.radius + 0.5 || dist < c.radius - 4 - 0.5) {
                EXPECT_FALSE(drawn) << "diagonal " << k;
            } else if (dist < c.radius - 0.5 && dist > c.radius - 4 + 0.5) {
                EXPECT_TRUE(drawn) << "diagonal " << k;
            }
        }
    }
}

}  // namespace

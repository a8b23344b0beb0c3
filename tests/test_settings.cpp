/*
 * Checks the plain functions that turn a desktop's size into a window, a window's height into font
 * sizes, and a level's index into its plan. The layout tests follow the chain from
 * screen_size_for_desktop through layout_for_screen, while the tables before them pin the two
 * calculations separately. The level tests pin where one plan gives way to the next and what
 * happens outside the expected indexes. The tests share no state and need no order, as each call
 * gets its whole input through its arguments.
 */
#include "content/constants.h"
#include "core/layout.h"

#include <gtest/gtest.h>

namespace boramnip {
namespace {

// The rows agree with a margin of 60 in width and 90 in height, after which each side is clamped
// separately to 1100-1440 and 740-900. For 1280x1024 the width is 1220, while the height of 934 is
// cut to 900.
TEST(ScreenSize, FollowsTheDesktopWithinTheDesignBounds) {
    struct Case {
        int desktop_w, desktop_h;
        ScreenSize expected;
    };
    const Case cases[] = {
        {1920, 1080, {1440, 900}},  // large desktop: capped
        {1600, 900, {1440, 810}},   //
        {1366, 768, {1306, 740}},   //
        {1024, 600, {1100, 740}},   // small desktop: never below the design minimum
        {1280, 1024, {1220, 900}},  //
        {1160, 830, {1100, 740}},   // exactly at the lower bounds
        {1500, 990, {1440, 900}},   // exactly at the upper bounds
        {0, 0, {1100, 740}},        //
    };
    for (const Case& c : cases) {
        const ScreenSize got = screen_size_for_desktop(c.desktop_w, c.desktop_h);
        EXPECT_EQ(got.width, c.expected.width) << c.desktop_w << "x" << c.desktop_h;
        EXPECT_EQ(got.height, c.expected.height) << c.desktop_w << "x" << c.desktop_h;
    }
}

// The rows agree with 7.5, 5.5 and 3.8 percent of the height, rounded down, with floors of 52, 38
// and 28. At 740 that is 55.5, 40.7 and 28.12, hence 55, 40 and 28. At 800 the first two shares
// are whole numbers, so a product a hair too low would show as 59 or 43.
TEST(FontSizes, AreExactSharesOfTheHeight) {
    struct Case {
        int height;
        FontSizes expected;
    };
    const Case cases[] = {
        {900, {67, 49, 34}}, {810, {60, 44, 30}}, {800, {60, 44, 30}},
        {740, {55, 40, 28}}, {600, {52, 38, 28}},  // below the design range the floors hold
    };
    for (const Case& c : cases) {
        const FontSizes got = font_sizes_for_height(c.height);
        EXPECT_EQ(got.large, c.expected.large) << c.height;
        EXPECT_EQ(got.medium, c.expected.medium) << c.height;
        EXPECT_EQ(got.small, c.expected.small) << c.height;
    }
}

// What the program entry does with a desktop's size: the window and its type
// sizes, as one value.
TEST(ScreenLayout, CarriesTheWindowAndItsTypeSizes) {
    const Layout small = layout_for_screen(screen_size_for_desktop(1024, 600));
    EXPECT_EQ(small.screen, (ScreenSize{1100, 740}));
    // The fonts follow the clamped height of 740, not the desktop's 600, which would give 52, 38
    // and 28.
    EXPECT_EQ(small.fonts, (FontSizes{55, 40, 28}));
    EXPECT_FALSE(small.upright());

    const Layout design = layout_for_screen(ScreenSize{});  // the fallback and browser size
    EXPECT_EQ(design.screen, (ScreenSize{1440, 900}));
    EXPECT_EQ(design.fonts, (FontSizes{67, 49, 34}));
    // The defaults of ScreenSize and FontSizes are written separately from the calculation, so a
    // change to either one must keep them in step.
    EXPECT_EQ(design.fonts, FontSizes{});
    EXPECT_FALSE(design.upright());
}

// The plan changes at indexes 6, 12 and 17, and the rows sit on both sides of each change. A
// negative index takes the first plan and one as high as 25 the last. The kinds are compared in
// order, largest first.
TEST(LevelPlan, RowBoundaries) {
    const std::vector<int> notes{10000, 5000, 1000};
    const std::vector<int> with_coins{10000, 5000, 1000, 500, 100};
    const std::vector<int> with_50000{50000, 10000, 5000, 1000, 500, 100};
    const std::vector<int> all{50000, 10000, 5000, 1000, 500, 100, 50, 10};
    struct Case {
        int level_index;
        const std::vector<int>& kinds;
        int pieces;
        double make_ratio;
    };
    const Case cases[] = {
        {-3, notes, 3, 0.0},       {0, notes, 3, 0.0},       {5, notes, 3, 0.0},
        {6, with_coins, 4, 0.2},   {11, with_coins, 4, 0.2}, {12, with_50000, 5, 0.35},
        {16, with_50000, 5, 0.35}, {17, all, 6, 0.45},       {19, all, 6, 0.45},
        {25, all, 6, 0.45},
    };
    for (const Case& c : cases) {
        const LevelConfig config = get_level_config(c.level_index);
        EXPECT_EQ(config.kinds, c.kinds) << c.level_index;
        EXPECT_EQ(config.pieces, c.pieces) << c.level_index;
        EXPECT_DOUBLE_EQ(config.make_ratio, c.make_ratio) << c.level_index;
    }
}

// The caller may alter the record it gets: emptying the first one's kinds must not reach the plan
// that the next call returns.
TEST(LevelPlan, ReturnsAFreshRecordEachCall) {
    LevelConfig first = get_level_config(0);
    first.kinds.clear();
    first.pieces = 99;
    const LevelConfig second = get_level_config(0);
    EXPECT_EQ(second.kinds, (std::vector<int>{10000, 5000, 1000}));
    EXPECT_EQ(second.pieces, 3);
}

}  // namespace
}  // namespace boramnip

// The layout for each screen the game meets: the landscape design size
// untouched, and on phones and tablets held upright the sizes a player in
// their eighties needs, measured in CSS px as the page shows the stage
// (scaled to the viewport's width).
#include "core/layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

// The rows the board's pictures take, as the scene asks for them.
std::vector<PictureRow> rows_of(const Layout& layout, const PictureGrid& grid,
                                const relko::Rect& board, int count,
                                const std::vector<double>& aspects = {}) {
    std::vector<PictureRow> rows;
    picture_rows_into(rows, layout, grid, board, count, aspects);
    return rows;
}

TEST(DrawingSize, LandscapeViewportsKeepTheDesignSizeAndUprightOnesGetATallStage) {
    struct Case {
        double width, height;
        ScreenSize expected;
    };
    const ScreenSize design{1440, 900};
    const std::vector<Case> cases = {
        {1440, 900, design},       {844, 390, design},
        {1000, 1000, design},      {390, 844, {900, 1948}},
        {360, 740, {900, 1850}},   {768, 1024, {900, 1200}},
        {1000, 1001, {900, 1100}},  // barely upright: the shortest stage
        {300, 1000, {900, 2000}},   // a thin strip: the tallest stage
        {0, 844, design},          {390, 0, design},
        {-390, 844, design},       {std::nan(""), 844, design},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(drawing_size_for_viewport(design, c.width, c.height), c.expected);
    }
    EXPECT_EQ(drawing_size_for_viewport({1100, 740}, 844, 390), (ScreenSize{1100, 740}))
        << "a smaller design size stays as it is";
}

TEST(UprightLayout, PhoneAndTabletSizesInCssPixels) {
    struct Case {
        const char* device;
        double width, height;
        double min_option;  // CSS px high
        double min_text;    // option text, CSS px
        double min_header;  // header text, CSS px
        double min_note;    // a banknote's width, CSS px
        double min_coin;    // a coin's width, CSS px
    };
    const std::vector<Case> cases = {
        {"phone 390x844", 390, 844, 88, 24, 18, 100, 48},
        {"phone 360x740", 360, 740, 80, 22, 17, 90, 44},
        {"tablet 768x1024", 768, 1024, 96, 24, 18, 90, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const ScreenSize size = drawing_size_for_viewport({1440, 900}, c.width, c.height);
        const Layout layout = layout_for_screen(size);
        ASSERT_TRUE(layout.upright());
        const double css = c.width / size.width;  // the page fits the stage's width
        ASSERT_LE(size.height * css, c.height + 1) << "the stage fits the screen: no scrolling";

        const PlayLayout play = lay_out_play(layout, 4, 1, false);
        ASSERT_EQ(play.options.size(), 4u);
        EXPECT_GE(layout.fonts.medium * css, c.min_text);
        EXPECT_GE(layout.fonts.small * css, c.min_header);
        EXPECT_LE(layout.top_bar().bottom(), play.board.y) << "the header stays above the board";
        for (std::size_t i = 0; i < play.options.size(); ++i) {
            const relko::Rect& option = play.options[i];
            EXPECT_GE(option.h * css, c.min_option) << "option " << i;
            EXPECT_GE(option.w * css, 0.9 * c.width) << "nearly the screen's width";
            EXPECT_EQ(option.x, play.board.x) << "one column under the board";
            EXPECT_GE(option.x, 0);
            EXPECT_LE(option.right(), size.width);
            EXPECT_LE(option.bottom(), size.height) << "nothing cut off";
            if (i > 0) {
                EXPECT_GT(option.y, play.options[i - 1].bottom()) << "options apart";
            }
        }
        EXPECT_GT(play.options.front().y, play.board.bottom());
        const relko::Rect toast = layout.toast_band();
        EXPECT_LE(toast.bottom(), play.options.front().y) << "the toast never hides an option";

        // This game lays out 3 to 6 pieces of money; a banknote is twice as
        // wide as high and as wide as its square, a coin as wide as it.
        for (int count = 3; count <= 6; ++count) {
            struct Board {
                const char* what;
                std::vector<double> aspects;
                double min_width;
            };
            std::vector<double> mixed(count, 0.5);
            mixed.back() = 1.0;
            for (const Board& b : {Board{"notes", std::vector<double>(count, 0.5), c.min_note},
                                   Board{"coins", std::vector<double>(count, 1.0), c.min_coin},
                                   Board{"notes and a coin", mixed, c.min_note},
                                   Board{"shapes unknown", {}, c.min_note}}) {
                SCOPED_TRACE(std::to_string(count) + " " + b.what);
                const PictureGrid grid = lay_out_pictures(layout, play.board, count, b.aspects);
                EXPECT_GE(grid.size * css, b.min_width);
                int placed = 0;
                int bottom = play.board.y;
                for (const PictureRow& row : rows_of(layout, grid, play.board, count, b.aspects)) {
                    EXPECT_GE(row.band.y, bottom) << "rows apart";
                    EXPECT_LE(row.band.bottom(), play.board.bottom() - 16) << "inside the board";
                    EXPECT_LE(row.count * grid.size + 12 * (row.count - 1), play.board.w - 40)
                        << "a row fits the board's width";
                    bottom = row.band.bottom();
                    placed += row.count;
                }
                EXPECT_EQ(placed, count);
                if (count <= 4) {
                    EXPECT_LE(rows_of(layout, grid, play.board, count, b.aspects).size(), 2u)
                        << "a few pieces read as a line of money, not a column";
                }
            }
        }
    }
}

TEST(UprightLayout, EveryStageHeightHoldsTheBoardAndTheOptions) {
    for (int height = 1100; height <= 2000; height += 25) {
        SCOPED_TRACE(height);
        const Layout layout = layout_for_screen({900, height});
        const PlayLayout play = lay_out_play(layout, 4, 1, height % 100 == 0);
        EXPECT_GE(play.board.h, 170);
        EXPECT_GE(play.prompt.h, 100) << "room for the fitted make-amount prompt";
        EXPECT_LE(play.options.back().bottom(), height - 20);
        EXPECT_GE(play.options.back().h, 130);
        // A make-amount answer may take two lines: the page sets them at
        // 1.15 line height with 8 px above and below, the desktop at the
        // font's line skip (about 1.15 times its size) with 12 px in all.
        const int line = static_cast<int>(std::ceil(layout.fonts.medium * 1.15));
        EXPECT_GE(play.options.back().h, 2 * line + 24) << "two lines of option text fit";
        EXPECT_GE(layout.fonts.medium, 44);
    }
}

TEST(LandscapeLayout, PicturesStayInOneCentredRowAsAlways) {
    const Layout layout = layout_for_screen({1440, 900});
    EXPECT_FALSE(layout.upright());
    EXPECT_EQ(layout.top_bar(), (relko::Rect{20, 16, 1400, 96}));
    const PlayLayout play = lay_out_play(layout, 4, 1, false);
    for (int count = 3; count <= 6; ++count) {
        const PictureGrid grid = lay_out_pictures(layout, play.board, count);
        EXPECT_EQ(grid.size, 140) << count;
        const auto rows = rows_of(layout, grid, play.board, count);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].band, play.board);
        EXPECT_EQ(rows[0].count, count);
    }
}

}  // namespace
}  // namespace boramnip::testing

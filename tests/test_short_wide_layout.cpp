// A phone or small tablet on its side: the short wide layout, measured in
// CSS px as the page shows the stage (scaled to fit the viewport), and the
// landscape layout of taller screens left exactly as it was.
#include "core/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

bool overlap(const relko::Rect& a, const relko::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(ShortWideLayout, PhonesOnTheirSideInCssPixels) {
    struct Case {
        const char* device;
        double width, height;
        double min_option;  // CSS px high
        double min_text;    // option text, CSS px
    };
    const std::vector<Case> cases = {
        {"phone 844x390", 844, 390, 68, 22},
        {"phone 740x360", 740, 360, 60, 22},
        {"phone 667x375", 667, 375, 60, 20},
        {"desktop window 900x420", 900, 420, 60, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const ScreenSize size = drawing_size_for_viewport({1440, 900}, c.width, c.height);
        const Layout layout = layout_for_screen(size);
        ASSERT_TRUE(layout.short_wide());
        ASSERT_FALSE(layout.upright());
        // The page scales the stage to fit the viewport whole.
        const double css = std::min(c.width / size.width, c.height / size.height);
        EXPECT_GE(layout.fonts.medium * css, c.min_text) << "option text";
        EXPECT_GE(layout.fonts.small * css, 16) << "header text";
        // A make-amount answer may take two lines: the page sets them at 1.15
        // line height with 8 px above and below.
        const int two_lines = 2 * static_cast<int>(std::ceil(layout.fonts.medium * 1.15)) + 16;

        const PlayLayout play = lay_out_play(layout, 4, 2, false);
        ASSERT_EQ(play.options.size(), 4u);
        const relko::Rect bar = layout.top_bar();
        EXPECT_LE(bar.bottom(), play.board.y) << "a slim header above the board";
        EXPECT_LE(bar.h * css, 60) << "slim";
        for (std::size_t i = 0; i < play.options.size(); ++i) {
            const relko::Rect& option = play.options[i];
            SCOPED_TRACE(i);
            EXPECT_GE(option.h * css, c.min_option);
            EXPECT_GE(option.h, two_lines) << "two lines of option text fit";
            EXPECT_GE(option.x, play.board.right()) << "the options right of the board";
            EXPECT_EQ(option.x, play.options[0].x) << "in one column";
            EXPECT_LE(option.right(), size.width);
            EXPECT_LE(option.bottom(), size.height) << "nothing cut off";
            EXPECT_GE(option.y, bar.bottom());
            if (i > 0) {
                EXPECT_GT(option.y, play.options[i - 1].bottom()) << "options apart";
            }
            EXPECT_FALSE(overlap(layout.toast_band(), option)) << "the toast hides no option";
        }
        EXPECT_FALSE(overlap(layout.toast_band(), play.board)) << "nor the money";
        EXPECT_LE(play.board.bottom(), size.height);

        // Room for three more buttons of the play screen, on the board's
        // foot, apart from each other, from the options and the money.
        const std::vector<relko::Rect> slots = layout.extra_button_slots();
        ASSERT_EQ(slots.size(), 3u);
        for (int count = 3; count <= 8; ++count) {
            SCOPED_TRACE(std::to_string(count) + " banknotes");
            const std::vector<double> notes(count, 0.5);
            const PictureGrid grid = lay_out_pictures(layout, play.board, count, notes);
            EXPECT_GE(grid.size * css, count <= 6 ? 90 : 70) << "a banknote's width";
            std::vector<PictureRow> rows;
            picture_rows_into(rows, layout, grid, play.board, count, notes);
            for (const PictureRow& row : rows) {
                EXPECT_GE(row.band.y, play.board.y + 12) << "a margin inside the board";
                EXPECT_LE(row.count * grid.size + 12 * (row.count - 1), play.board.w - 40);
                for (const relko::Rect& slot : slots) {
                    EXPECT_FALSE(overlap(slot, row.band)) << "the buttons' row keeps clear";
                }
            }
        }
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_GE(slots[i].h * css, 52) << "a button a finger can take";
            EXPECT_GE(slots[i].x, play.board.x);
            EXPECT_LE(slots[i].bottom(), play.board.bottom());
            for (const relko::Rect& option : play.options) {
                EXPECT_FALSE(overlap(slots[i], option));
            }
            if (i > 0) {
                EXPECT_GT(slots[i].x, slots[i - 1].right());
            }
        }
    }
}

TEST(ShortWideLayout, TallerLandscapeScreensKeepTheirLayout) {
    // 600 CSS px high and more (tablets, the desktop's design size): the one
    // landscape layout, its options under the board, no slots.
    for (const ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740},
                                  ScreenSize{1024, 600}, ScreenSize{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const Layout layout = layout_for_screen(size);
        EXPECT_EQ(layout.orientation, Orientation::Landscape);
        EXPECT_EQ(layout.fonts, font_sizes_for_height(size.height));
        const PlayLayout play = lay_out_play(layout, 4, 2, false);
        EXPECT_GT(play.options.front().y, play.board.bottom());
        EXPECT_TRUE(layout.extra_button_slots().empty());
    }
    const Layout design = layout_for_screen({1440, 900});
    EXPECT_EQ(lay_out_play(design, 4, 2, false).board, (relko::Rect{160, 130, 1120, 380}));
}

}  // namespace
}  // namespace boramnip::testing

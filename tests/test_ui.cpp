/*
 * Draws whole screens with a UIRenderer into an off-screen surface and judges them by where pixels
 * differ from the background colour, without comparing pictures. The fixture sets up SDL video, a
 * background-filled surface and a renderer on top of it; a test calls draw methods and then
 * measures the result by columns or by rows. The surface keeps its pixels from one drawing to the
 * next, so a test that measures several drawings apart fills it again in between.
 */
#include "content/constants.h"
#include "content/language.h"
#include "frame/screen_texts.h"
#include "sdl/ui.h"
#include "shared/sdl_ptrs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace boramnip {
namespace {

// Ink (non-background pixels) of a drawn screen, by row and column band.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1440, 900, 32, SDL_PIXELFORMAT_RGB888));
        clear();
        renderer =
            std::make_unique<UIRenderer>(surface.get(), language, layout_for_screen({1440, 900}));
    }
    void TearDown() override {
        // The renderer was built on the raw surface pointer, so it goes before the surface, and
        // both go before the video subsystem is shut down.
        renderer.reset();
        surface.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void clear() {
        SDL_FillRect(surface.get(), nullptr, relko::map_rgb(surface.get(), COLORS.BACKGROUND));
    }

    bool ink(int x, int y) const {
        // The pitch counts bytes and a pixel takes 4, so pitch / 4 is the step between rows in
        // pixels. x and y must lie inside the surface.
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        return row[x] != relko::map_rgb(surface.get(), COLORS.BACKGROUND);
    }

    // Horizontal extent of the ink between two rows, or nothing.
    std::optional<std::pair<int, int>> ink_columns(int top, int bottom) const {
        // Both ends start outside the surface, so the first ink pixel replaces them and a right
        // end still at -1 means no ink. The bottom row is excluded; the returned columns are both
        // included.
        int left = surface->w, right = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (right < 0) {
            return std::nullopt;
        }
        return std::make_pair(left, right);
    }

    // Rows that hold ink, merged into runs.
    std::vector<std::pair<int, int>> ink_rows(int left, int right) const {
        // Ink in rows 3, 4 and 7 gives the runs {3, 4} and {7, 7}: a row joins the last run only
        // if it follows it directly.
        std::vector<std::pair<int, int>> runs;
        for (int y = 0; y < surface->h; ++y) {
            bool any = false;
            for (int x = left; x < right && !any; ++x) {
                any = ink(x, y);
            }
            if (any && !runs.empty() && runs.back().second == y - 1) {
                runs.back().second = y;
            } else if (any) {
                runs.emplace_back(y, y);
            }
        }
        return runs;
    }

    LanguageManager language;
    relko::SurfacePtr surface;
    std::unique_ptr<UIRenderer> renderer;
};

TEST_F(UiTest, MenuTextsAreCentredOnTheScreen) {
    renderer->draw_menu();
    // Bands around the centres 120, 190, 730, 780, 815 and the records hint's 855.
    for (const auto& [top, bottom] :
         {std::pair{90, 150}, {170, 212}, {705, 755}, {765, 797}, {801, 830}, {838, 872}}) {
        const auto columns = ink_columns(top, bottom);
        ASSERT_TRUE(columns) << top;
        EXPECT_NEAR((columns->first + columns->second) / 2.0, 720.0, 3.0) << top;
    }
    EXPECT_FALSE(ink_columns(240, 680)) << "nothing between the subtitle and the start line";
}

TEST_F(UiTest, GuideLinesNeverOverlap) {
    renderer->draw_guide(guide_lines(LanguageManager()), 0);
    // Lines that touch would merge into one run and lower the count; empty guide lines hold no ink
    // and add none.
    const auto rows = ink_rows(42, 1400);
    // The title, the 12 non-empty guide lines, the footer.
    ASSERT_EQ(rows.size(), 14u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i - 1].second, rows[i].first) << "line " << i;
    }
    const int step = std::max(24, renderer->font_small->line_skip());
    clear();
    renderer->draw_guide(guide_lines(LanguageManager()), 1);
    EXPECT_EQ(ink_rows(42, 1400).size(), 13u) << "one line up: the first line leaves the band";
    clear();
    renderer->draw_guide(guide_lines(LanguageManager()), 1000);
    EXPECT_EQ(ink_rows(42, 1400).size(), 2u) << "scrolled past the end: title and footer only";
    EXPECT_GE(step, renderer->font_small->line_skip());
}

TEST_F(UiTest, ARendererWithPaintingOffPaintsNothing) {
    renderer->set_painting(false);
    renderer->draw_menu();
    renderer->draw_top_bar({"단계 1"}, "가운데", Lines{"점수 0"});
    renderer->draw_feedback("맞았습니다.", COLORS.SUCCESS);
    renderer->draw_level_complete({"이번 단계 점수 4 / 5"});
    renderer->draw_game_complete({"전체 점수 3 / 5"});
    renderer->draw_guide(guide_lines(LanguageManager()), 0);
    EXPECT_FALSE(ink_columns(0, 900)) << "nothing painted";

    // Shares the surface with the silent renderer, so ink here shows that the switch belongs to
    // one renderer.
    UIRenderer other(surface.get(), language, layout_for_screen({1440, 900}));
    other.draw_menu();
    EXPECT_TRUE(ink_columns(0, 900)) << "another renderer paints as before";
}

}  // namespace
}  // namespace boramnip

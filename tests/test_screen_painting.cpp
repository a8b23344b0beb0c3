// The screens without the board painted from their scenes with the real
// fonts: where their ink lands, and that the page build's canvas shows none
// of the texts the page shows itself.
#include "content/constants.h"
#include "content/language.h"
#include "content/levels.h"
#include "core/play_core.h"
#include "fixed_measures.h"
#include "frame/scene.h"
#include "question_settle.h"
#include "sdl/font_shelf.h"
#include "sdl/scene_painter.h"
#include "sdl/sdl_measures.h"
#include "shared/sdl_ptrs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace boramnip {
namespace {

using testing::NoRows;

// Ink (non-background pixels) of a painted screen, by row and column band.
class ScreenPaintingTest : public ::testing::Test {
  protected:
    // The surface has the same 1440 by 900 as the layout's screen, so the tests can name pixels by
    // layout coordinates, and 32 bits a pixel, which ink() relies on when it reads the pixels as
    // Uint32.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1440, 900, 32, SDL_PIXELFORMAT_RGB888));
        core.emplace(std::make_unique<LevelManager>(), rows, layout_for_screen({1440, 900}), 1,
                     FEEDBACK_DURATION, "ko");
        // The tests judge the pixels after each paint, so no paint may be passed over because its
        // scene resembles the one before.
        painter.set_skip_unchanged(false);
    }
    // Members are destroyed only after TearDown, so the surface is released by hand while the
    // video subsystem is still up.
    void TearDown() override {
        surface.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    const Scene& paint(TextsShown texts = TextsShown::OnCanvas) {
        const Scene& scene =
            builder.build(core->view(), core->layout(), language, measures, RecordsShown{}, texts);
        painter.paint(scene.canvas, surface.get());
        return scene;
    }

    // Answers the level's questions right, to its end.
    void play_level() {
        // Only the first level is started from the menu; later ones are entered by the caller's
        // next command, and a second start is not sent.
        if (core->view().state == PlayState::Menu) {
            core->apply(Command::start());
        }
        while (core->view().on_board()) {
            let_question_settle(*core);
            core->apply(Command::press(core->view().trial()->correct_index));
            while (core->view().state == PlayState::Feedback) {
                core->tick();
            }
        }
    }

    bool ink(int x, int y) const {
        // The pitch counts bytes and a pixel takes four, so the row offset is in whole pixels even
        // where rows are padded. Both coordinates must lie on the surface, as nothing here checks
        // them.
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        return row[x] != relko::map_rgb(surface.get(), COLORS.BACKGROUND);
    }

    // Horizontal extent of the ink between two rows, or nothing.
    std::optional<std::pair<int, int>> ink_columns(int top, int bottom) const {
        // Both ends start outside the surface, so the first ink pixel sets them together and a
        // right end still at -1 means that none was found. The row bottom is left out, while the
        // returned right column is itself inked.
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
        std::vector<std::pair<int, int>> runs;
        for (int y = 0; y < surface->h; ++y) {
            bool any = false;
            for (int x = left; x < right && !any; ++x) {
                any = ink(x, y);
            }
            // A row extends the last run only if that run ended directly above it: ink on rows 50,
            // 51 and 53 gives (50, 51) and (53, 53).
            if (any && !runs.empty() && runs.back().second == y - 1) {
                runs.back().second = y;
            } else if (any) {
                runs.emplace_back(y, y);
            }
        }
        return runs;
    }

    LanguageManager language;
    NoRows rows;
    std::optional<PlayCore> core;
    FontShelf fonts;
    SdlMeasures measures{fonts};
    SceneBuilder builder;
    ScenePainter painter{fonts};
    relko::SurfacePtr surface;
};

TEST_F(ScreenPaintingTest, MenuTextsAreCentredOnTheScreen) {
    paint();
    // Bands around the centres 120 (the title), 200 (the subtitle), the
    // start button's 423, the guide's and records' row, 805 and the records
    // hint's 850.
    for (const auto& [top, bottom] :
         {std::pair{90, 150}, {180, 222}, {370, 476}, {520, 610}, {791, 820}, {835, 866}}) {
        // The whole width is measured, so a row of several buttons counts as one block whose outer
        // edges must lie evenly about 720; edges at 600 and 838 give 719 and pass.
        const auto columns = ink_columns(top, bottom);
        ASSERT_TRUE(columns) << top;
        EXPECT_NEAR((columns->first + columns->second) / 2.0, 720.0, 3.0) << top;
    }
    EXPECT_FALSE(ink_columns(240, 350)) << "nothing between the subtitle and the start button";
    EXPECT_FALSE(ink_columns(630, 780)) << "nor between the buttons and the hints";
}

TEST_F(ScreenPaintingTest, GuideLinesNeverOverlap) {
    core->apply(Command::open_guide());
    paint();
    // Lines whose ink touched would merge into one run, so an overlap shows as a count below 19.
    const auto rows = ink_rows(42, 1400);
    // The title, the 17 non-empty guide lines, the footer.
    ASSERT_EQ(rows.size(), 19u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i - 1].second, rows[i].first) << "line " << i;
    }
    core->apply(Command::scroll(-1));
    paint();
    EXPECT_EQ(ink_rows(42, 1400).size(), 18u) << "one line up: the first line leaves the band";
    core->apply(Command::scroll(-999));
    paint();
    EXPECT_EQ(ink_rows(42, 1400).size(), 2u) << "scrolled past the end: title and footer only";
}

TEST_F(ScreenPaintingTest, ThePageBuildsCanvasShowsNoneOfTheScreensTexts) {
    // Each screen is painted both ways from the same state; the second half proves that the screen
    // has texts to leave out. From the second screen on, the surface still holds earlier ink, so
    // the empty canvas must also wipe it.
    const auto check = [&](const char* screen) {
        SCOPED_TRACE(screen);
        EXPECT_TRUE(paint(TextsShown::OnPage).canvas.items.empty());
        EXPECT_FALSE(ink_columns(0, 900)) << "nothing painted";
        paint(TextsShown::OnCanvas);
        EXPECT_TRUE(ink_columns(0, 900)) << "the desktop paints the screen";
    };
    check("menu");
    core->apply(Command::open_guide());
    check("guide");
    core->apply(Command::back());
    play_level();
    ASSERT_EQ(core->view().state, PlayState::LevelComplete);
    check("level complete");
    // The number of levels is not written here: the loop goes on until a level ends in something
    // other than LevelComplete, which the last one does.
    while (core->view().state == PlayState::LevelComplete) {
        core->apply(Command::next());
        play_level();
    }
    ASSERT_EQ(core->view().state, PlayState::GameComplete);
    check("game complete");
}

}  // namespace
}  // namespace boramnip

// The frame shortcuts change no pixel: every screen drawn with kept blends,
// warm caches and skipped unchanged frames equals the same screen drawn
// from scratch with SDL blending every pixel; a frame is skipped only while
// nothing it shows has changed, and a skipped frame allocates nothing.
#include "allocation_counter.h"
#include "frame_scenes.h"
#include "game_fixture.h"
#include "question_settle.h"
#include "sdl/icons.h"
#include "shared/draw_pictures.h"
#include "shared/draw_shapes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace boramnip::testing {
namespace {

// Copies row by row and stops at the row's visible bytes, because SDL may pad rows and pitch can
// be larger than width times pixel size. Two surfaces with the same picture but different padding
// therefore compare equal. A 64 by 48 frame at 4 bytes a pixel gives 256 bytes a row and 12288 in
// all.
std::vector<unsigned char> pixels_of(const SDL_Surface* s) {
    std::vector<unsigned char> out;
    const auto row_bytes = static_cast<std::size_t>(s->w) * s->format->BytesPerPixel;
    out.reserve(row_bytes * static_cast<std::size_t>(s->h));
    const auto* base = static_cast<const unsigned char*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        out.insert(out.end(), base + static_cast<std::ptrdiff_t>(y) * s->pitch,
                   base + static_cast<std::ptrdiff_t>(y) * s->pitch + row_bytes);
    }
    return out;
}

// The first differing pixel, for a readable failure.
std::string first_difference(const std::vector<unsigned char>& a,
                             const std::vector<unsigned char>& b, int width) {
    // Steps in whole pixels of 4 bytes, so both buffers must come from 32-bit surfaces. With a
    // width of 64, a difference at byte 520 is pixel 130 and is reported as (2, 2). Only the
    // common length is walked; unequal lengths are told apart after the loop.
    for (std::size_t i = 0; i < a.size() && i < b.size(); i += 4) {
        if (std::memcmp(&a[i], &b[i], 4) != 0) {
            const auto pixel = static_cast<int>(i / 4);
            return "first difference at (" + std::to_string(pixel % width) + ", " +
                   std::to_string(pixel / width) + ")";
        }
    }
    return a.size() == b.size() ? "equal" : "sizes differ";
}

// Gives a reference straight into the surface's memory, so writing to it changes the picture and
// ignores the clip area. The surface must be 32-bit, must outlive the reference, and x and y must
// lie inside it, as nothing here checks them. The pitch is in bytes, hence the byte pointer and x
// * 4.
Uint32& pixel_at(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) +
                                      static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4);
}

// Sets a screen drawn the slow way beside the same screen drawn with the shortcuts. A scene puts
// the game into a state, reference_frame() draws it with everything off and returns the pixels,
// and steady_frame() then draws that unchanged state again for comparison.
class FrameCacheTest : public GameTest {
  protected:
    void TearDown() override {
        game->painter().set_shortcuts(relko::Shortcuts::On);
        GameTest::TearDown();
    }

    // Returns a reference, so a test can alter the current trial in place, without a command
    // telling the game that something changed.
    LevelManager& questions() { return levels->real; }
    void counting(int pictures) { scenes::enter_counting(game->app(), *levels, pictures); }
    void make_amount_fitted() {
        ASSERT_LT(scenes::enter_make_amount_fitted(game->app(), *levels, game->measures()),
                  game->app().layout().fonts.medium)
            << "the text must need fitting";
    }

    // One frame; a toast stays up for the few frames a screen is checked.
    void steady_frame() {
        // A frame drawn at a timer of 1 ends the toast and shows the next question, which would be
        // compared with the wrong picture. The check makes that fail here by name instead of as a
        // pixel difference.
        ASSERT_TRUE(view().state != PlayState::Feedback || view().feedback_timer > 1);
        frame();
    }

    // Every shortcut off and every cache empty: SDL blends each pixel.
    std::vector<unsigned char> reference_frame() {
        // The switches and the font caches must be set before the frame is drawn. Afterwards the
        // shortcuts come back on and the painter is marked dirty: the state has not changed since
        // this frame, so the next one would otherwise be skipped and never drawn with the
        // shortcuts.
        game->painter().set_shortcuts(relko::Shortcuts::Off);
        game->painter().set_skip_unchanged(false);
        game->fonts().clear_caches();
        steady_frame();
        game->painter().set_shortcuts(relko::Shortcuts::On);
        game->painter().set_skip_unchanged(true);
        game->painter().mark_dirty();
        return pixels_of(game->frame_surface());
    }

    struct Scene {
        const char* name;
        std::function<void()> enter;
    };
    // The scenes run in this order on one game, each starting from what the last one left. The
    // menu entry does nothing, so it has to stay first. The namespace of the same name is still
    // reachable in here, because a name before :: is never looked up as a function.
    std::vector<Scene> scenes() {
        return {
            {"menu", [] {}},
            {"counting, 3 pictures", [this] { counting(3); }},
            {"counting, 6 pictures", [this] { counting(6); }},
            {"make amount, fitted text", [this] { make_amount_fitted(); }},
            {"study panel",
             [this] {
                 scenes::start_with(game->app(), *levels,
                                    scenes::with_study(scenes::counting_trial(3),
                                                       "만원짜리 한 장은 10,000원입니다."));
             }},
            {"focus on the last option",
             [this] {
                 // Three moves down bring the focus to index 3, the last of four options. A failed
                 // ASSERT in this lambda leaves only the lambda, so the caller still goes on to
                 // draw the scene, with the test already marked as failed.
                 counting(4);
                 for (int i = 0; i < 3; ++i) {
                     apply(Command::focus(relko::FocusMove::Down));
                 }
                 ASSERT_EQ(view().focus, 3);
             }},
            {"feedback, right", [this] { scenes::enter_feedback(game->app(), *levels, true); }},
            {"feedback, wrong", [this] { scenes::enter_feedback(game->app(), *levels, false); }},
            {"level complete", [this] { scenes::enter_level_complete(game->app()); }},
            {"game complete", [this] { scenes::enter_game_complete(game->app()); }},
            {"guide, offset 0", [this] { scenes::enter_guide(game->app(), 0); }},
            {"guide, offset 10", [this] { scenes::enter_guide(game->app(), 10); }},
        };
    }
};

TEST_F(FrameCacheTest, EveryScreenHasTheSamePixelsWithAndWithoutTheShortcuts) {
    // Fetched once for all the scenes, so the game has to keep the same frame surface throughout.
    SDL_Surface* screen = game->frame_surface();
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        scene.enter();
        const auto reference = reference_frame();

        // Whatever a frame leaves unpainted would show this.
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 0, 255));
        steady_frame();  // fills the caches
        EXPECT_EQ(pixels_of(screen), reference)
            << "first frame: " << first_difference(pixels_of(screen), reference, screen->w);
        // Without this the next frame would be skipped as unchanged and the magenta fill below
        // would stay on the screen.
        game->painter().mark_dirty();
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 0, 255));
        steady_frame();  // draws from the kept blends and measures
        EXPECT_EQ(pixels_of(screen), reference)
            << "from the caches: " << first_difference(pixels_of(screen), reference, screen->w);
        // The screen is not filled first this time, since a skipped frame has to leave the last
        // picture standing. Equal pixels alone do not prove a skip; FrameSkipTest checks that with
        // its mark.
        steady_frame();  // skipped
        EXPECT_TRUE(pixels_of(screen) == reference) << "skipped frame";
    }
}

// Two equal small frames, one for our drawing and one for SDL's, with the
// same clip area when one is given.
std::pair<relko::SurfacePtr, relko::SurfacePtr> twin_frames(const SDL_Rect* clip) {
    std::pair<relko::SurfacePtr, relko::SurfacePtr> twins;
    for (relko::SurfacePtr* frame : {&twins.first, &twins.second}) {
        frame->reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGB888));
        if (*frame) {
            // The background goes in before the clip area is set, because SDL_FillRect obeys the
            // clip area and would leave the rest of the frame unpainted. A null clip opens the
            // whole surface. A surface that could not be created stays null, which callers must
            // check.
            SDL_FillRect(frame->get(), nullptr, 0x00102030);
            SDL_SetClipRect(frame->get(), clip);
        }
    }
    return twins;
}

TEST(FillRectTest, FillsWhatSdlFillRectFills) {
    const SDL_Rect clip{5, 7, 50, 30};
    // No rect means the whole surface. The others cover the full frame, stick out on the left,
    // stick out at the bottom right, lie wholly outside the clip area, and have no width. For
    // example, x -10 with width 30 leaves columns 0 to 19, and the clip area, which starts at 5,
    // narrows that to 5 to 19.
    const std::vector<std::optional<SDL_Rect>> rects = {std::nullopt,
                                                        SDL_Rect{0, 0, 64, 48},
                                                        SDL_Rect{-10, 3, 30, 10},
                                                        SDL_Rect{40, 30, 60, 40},
                                                        SDL_Rect{60, 40, 5, 5},
                                                        SDL_Rect{10, 10, 0, 4}};
    for (const bool clipped : {false, true}) {
        for (const auto& rect : rects) {
            auto [ours, sdl] = twin_frames(clipped ? &clip : nullptr);
            ASSERT_TRUE(ours && sdl);
            relko::fill_rect(ours.get(), rect ? &*rect : nullptr, 0x00a1b2c3);
            SDL_FillRect(sdl.get(), rect ? &*rect : nullptr, 0x00a1b2c3);
            // Whole frames are compared, so a pixel written outside the rect or the clip area
            // fails as well as one left out.
            EXPECT_TRUE(pixels_of(ours.get()) == pixels_of(sdl.get()))
                << "clipped " << clipped << ", rect " << (rect ? rect->x : -1) << ","
                << (rect ? rect->y : -1);
        }
    }
}

TEST(CopyOpaqueTest, CopiesWhatSdlBlitCopies) {
    // Every alignment of the rows, a box touching the clip area's edges, and
    // boxes that leave it (SDL clips those).
    const std::vector<SDL_Point> places = {{0, 0}, {1, 2},   {2, 9},   {3, 0},  {4, 4}, {51, 43},
                                           {5, 7}, {42, 32}, {60, 40}, {-2, 3}, {4, 6}, {50, 10}};
    // Covers x 5 to 54 and y 7 to 36. The 13 by 5 picture at (5, 7) touches its top left corner
    // and at (42, 32) its bottom right, as 42 + 13 is 55 and 32 + 5 is 37. At (51, 43) it ends
    // exactly at the frame's own corner. Starting at x 0, 1, 2 and 3 shifts the rows by 0, 4, 8
    // and 12 bytes.
    const SDL_Rect clip{5, 7, 50, 30};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        relko::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 13, 5, 32, format));
        ASSERT_TRUE(picture);
        // SDL turns blending on for a new surface with an alpha channel, so the ARGB8888 picture
        // would be blended by SDL_BlitSurface instead of copied.
        SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                // The factor runs from 1 to 41, and the unsigned product simply wraps when it
                // overflows. Neighbouring pixels and rows differ, so a shifted copy shows. The top
                // byte, alpha in ARGB8888, varies too, which would expose blending.
                pixel_at(picture.get(), x, y) = 0x10203040u * static_cast<Uint32>(x + 7 * y + 1);
            }
        }
        for (const bool clipped : {false, true}) {
            for (const SDL_Point& at : places) {
                auto [ours, sdl] = twin_frames(clipped ? &clip : nullptr);
                ASSERT_TRUE(ours && sdl);
                relko::copy_opaque(ours.get(), picture.get(), at.x, at.y);
                // SDL_BlitSurface writes the clipped area back into this rect, so each blit needs
                // a fresh one.
                SDL_Rect where{at.x, at.y, picture->w, picture->h};
                SDL_BlitSurface(picture.get(), nullptr, sdl.get(), &where);
                EXPECT_TRUE(pixels_of(ours.get()) == pixels_of(sdl.get()))
                    << "format " << SDL_GetPixelFormatName(format) << ", clipped " << clipped
                    << ", at " << at.x << "," << at.y;
            }
        }
    }
}

// A mark on the screen survives a frame exactly when that frame is skipped.
class FrameSkipTest : public FrameCacheTest {
  protected:
    // The frame drawn here puts the question on the screen. Without it the first check in a test
    // would see that initial paint and take it for a change.
    void SetUp() override {
        FrameCacheTest::SetUp();
        counting(4);
        frame();
    }
    // Flips the colour bits of one pixel, runs a frame and looks whether the flipped value is
    // still there. XOR guarantees that the mark differs from what was drawn: 0x00102030 becomes
    // 0x00efdfcf. The call runs a real frame, so it also handles queued events and moves timers
    // on.
    bool next_frame_repaints() {
        Uint32& corner = pixel_at(game->frame_surface(), 2, 2);
        const Uint32 drawn = corner;
        const Uint32 mark = drawn ^ 0x00ffffff;
        corner = mark;
        frame();
        const bool repainted = corner != mark;
        corner = drawn;  // what the frame on screen holds
        return repainted;
    }
};

TEST_F(FrameSkipTest, RepaintsExactlyWhenSomethingShownChanges) {
    EXPECT_FALSE(next_frame_repaints()) << "nothing changed";

    // One game goes through these in order, and several steps need the one before: the study panel
    // must be open to be put away, and the guide must be open to be scrolled. Keep that in mind
    // when adding or moving an entry.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"focus moved", [this] { apply(Command::focus(relko::FocusMove::Down)); }},
        {"question text changed in place",
         [this] { questions().current_trial->options[1] += "!"; }},
        {"pictures changed in place", [this] { questions().current_trial->images.pop_back(); }},
        {"next question", [this] { questions().current_trial_index += 1; }},
        {"level score", [this] { questions().score += 1; }},
        {"study panel",
         [this] {
             scenes::start_with(game->app(), *levels,
                                scenes::with_study(scenes::counting_trial(4), "공부"));
         }},
        {"study panel put away", [this] { apply(Command::confirm()); }},
        {"state", [this] { apply(Command::back()); }},
        {"guide", [this] { apply(Command::open_guide()); }},
        {"guide scrolled", [this] { apply(Command::scroll(-3)); }},
        {"end of level", [this] { scenes::enter_level_complete(game->app()); }},
        {"its summary",
         [this] {
             apply(Command::next());
             scenes::finish_level(game->app(), -1);  // all five right
         }},
        {"end of game", [this] { scenes::enter_game_complete(game->app(), 87); }},
        {"total score", [this] { scenes::enter_game_complete(game->app(), 86); }},
        {"forced", [this] { game->painter().mark_dirty(); }},
        {"a key the screen ignores", [] { push_key(SDLK_a); }},
        {"the window uncovered",
         [] {
             // Pushing only queues the event; the frame run by next_frame_repaints() is what
             // handles it. The same goes for the key press above.
             SDL_Event event{};
             event.type = SDL_WINDOWEVENT;
             event.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&event);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        // Two calls for each change: the first must repaint, the second must not, which shows that
        // the change was noted once and does not keep the painter busy.
        EXPECT_TRUE(next_frame_repaints());
        EXPECT_FALSE(next_frame_repaints()) << "and then rests";
    }

    // Neither a held key's repeats nor mouse movement change the picture.
    push_key(SDLK_a, true);
    // Both events are handled by the single frame below. A first press of the same key does
    // repaint, as the list above checks, so the repeat flag makes the difference here.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    EXPECT_FALSE(next_frame_repaints());
}

TEST_F(FrameSkipTest, TheToastRepaintsWhenItAppearsAndWhenItGoes) {
    let_question_settle(game->app());
    apply(Command::press(correct()));
    EXPECT_TRUE(next_frame_repaints()) << "toast shown";
    // Each frame takes one off the timer. From 3, the loop checks the frames at 3 and 2 and stops
    // at 1, leaving the frame that removes the toast to the check after it.
    while (view().feedback_timer > 1) {
        ASSERT_FALSE(next_frame_repaints()) << "countdown at " << view().feedback_timer;
    }
    EXPECT_TRUE(next_frame_repaints()) << "toast gone, next question";
    EXPECT_EQ(state_name(), "playing");
}

TEST_F(FrameSkipTest, TheBrowserBuildSkipsUnchangedFramesAndSwitchingBuildsRepaints) {
    // Nothing in the question changes at either switch, so those repaints come from the switch
    // alone. The focus move in between shows that skipping in this mode still notices a change.
    game->set_page_build(true);
    EXPECT_TRUE(next_frame_repaints()) << "the canvas picture is not the desktop one";
    EXPECT_FALSE(next_frame_repaints());
    apply(Command::focus(relko::FocusMove::Down));
    EXPECT_TRUE(next_frame_repaints()) << "focus moved";
    game->set_page_build(false);
    EXPECT_TRUE(next_frame_repaints()) << "the desktop paints the texts";
    EXPECT_FALSE(next_frame_repaints());
}

// SDL's own allocations (and SDL_ttf's and SDL_image's, which use SDL's)
// are counted too, through SDL's memory functions.
SDL_malloc_func g_sdl_malloc = nullptr;
// The originals are kept in globals because SDL takes plain function pointers, and a lambda can
// only become one if it captures nothing.
SDL_calloc_func g_sdl_calloc = nullptr;
SDL_realloc_func g_sdl_realloc = nullptr;
SDL_free_func g_sdl_free = nullptr;

TEST_F(FrameSkipTest, AnUnchangedFrameAllocatesNothing) {
    // The originals must be fetched before the wrappers go in, since the wrappers call them. Each
    // wrapper forwards to the same allocator, so a block allocated before the swap can be freed
    // after it and the other way round.
    SDL_GetMemoryFunctions(&g_sdl_malloc, &g_sdl_calloc, &g_sdl_realloc, &g_sdl_free);
    SDL_SetMemoryFunctions(
        [](std::size_t size) {
            ++g_allocations;
            return g_sdl_malloc(size);
        },
        [](std::size_t count, std::size_t size) {
            ++g_allocations;
            return g_sdl_calloc(count, size);
        },
        [](void* p, std::size_t size) {
            ++g_allocations;
            return g_sdl_realloc(p, size);
        },
        [](void* p) { g_sdl_free(p); });
    // The question's first frames lay out ahead the count a wrong answer
    // would show (once per question); the frames after it are steady.
    for (int i = 0; i < 2; ++i) {
        frame();
    }
    for (int i = 0; i < 3; ++i) {
        // Read anew for each frame, so that memory used to report one failure is not charged to
        // the next frame.
        const std::size_t before = g_allocations;
        frame();
        EXPECT_EQ(g_allocations - before, 0u) << "frame " << i;
    }
    // The loop above uses EXPECT and not ASSERT so that this line is reached after a failure too;
    // otherwise the counting wrappers would stay in place for later tests.
    SDL_SetMemoryFunctions(g_sdl_malloc, g_sdl_calloc, g_sdl_realloc, g_sdl_free);
}

}  // namespace
}  // namespace boramnip::testing

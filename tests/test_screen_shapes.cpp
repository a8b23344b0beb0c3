// The game on screens of another shape: a phone turned mid-question, the
// page's board description and answer words, and a desktop window resized
// away from its start-up size and back.
#include "fake_browser_page.h"
#include "frame/board_text.h"
#include "game_fixture.h"
#include "page/page_presenter.h"
#include "sdl/window_fit.h"
#include "shared/json_text.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

// Drives a whole game under two fixtures and checks that the drawing size follows the shape of the
// page or window while the session carries on. The phone tests change the fake page's metrics or
// queue words, run a frame, then compare the layout and the JSON the page received. The desktop
// tests resize the SDL window and read its pixels back, using fitted_into to turn frame positions
// into window positions. In both, a change shows only after a frame has run, so each helper that
// queues input or resizes ends with one.
std::string esc(std::string_view text) {
    std::string out;
    relko::append_json_string(out, text);
    return out;
}

CanvasMetrics viewport(double width, double height) {
    CanvasMetrics m;
    m.viewportWidth = width;
    m.viewportHeight = height;
    return m;
}

// The page is declared before the guard that takes its address, so it is built first and destroyed
// last. Swapping the two members would leave the guard pointing at a page whose lifetime has
// ended.
class PhonePageTest : public GameTest {
  protected:
    // The base builds the game first, because attach_page is called on that object.
    void make_game() override {
        GameTest::make_game();
        game->attach_page();
    }
    void word(const std::string& text) {
        page.pending_actions.push_back(text);
        frame();
    }

    FakeBrowserPage page;
    ScopedBrowserPage installed{&page};
};

TEST_F(PhonePageTest, TurningThePhoneKeepsTheQuestionTheFocusAndTheSession) {
    // The metrics are set before the word, so the frame that starts the session already sees the
    // landscape size.
    page.metrics = viewport(844, 390);
    word("start");
    // Two steps down move the focus off 0, where a question starts, so a question restarted by the
    // turn would show.
    push_key(SDLK_DOWN);
    push_key(SDLK_DOWN);
    frame();
    ASSERT_EQ(view().focus, 2);
    const Layout landscape = game->app().layout();
    EXPECT_EQ(landscape.screen, (ScreenSize{1440, 900})) << "a landscape phone: the design size";
    // Copies, not references: the later frames append to the page's lists, and the turned game
    // must be compared with what stood here.
    const Trial asked = trial();
    const std::string landscape_state = page.states.back();
    const std::string landscape_board = page.boards.back();

    page.metrics = viewport(390, 844);
    frame();
    // The upright drawing is 900 wide with its height in proportion: 900 * 844 / 390 is 1947.7,
    // rounded to 1948.
    EXPECT_EQ(game->app().layout().screen, (ScreenSize{900, 1948}));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(game->window().sdl_window(), &width, &height);
    EXPECT_EQ(width, 900) << "the canvas takes the drawing size";
    EXPECT_EQ(height, 1948);
    EXPECT_EQ(view().layout, lay_out_play(layout_for_screen({900, 1948}), 4, 1, false));
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(view().focus, 2);
    EXPECT_EQ(trial().prompt, asked.prompt);
    EXPECT_EQ(trial().options, asked.options) << "the same question, not a new one";
    EXPECT_EQ(trial().images, asked.images);
    EXPECT_EQ(view().level_info().question, 1);
    EXPECT_TRUE(view().session_open);
    EXPECT_THAT(rows(), ::testing::IsEmpty()) << "no session row from a turn";
    // The option boxes the page draws text into are the upright ones.
    const auto blocks = page_text_boxes(game->scene());
    ASSERT_EQ(blocks.size(), 4u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ((relko::Rect{blocks[i].x, blocks[i].y, blocks[i].w, blocks[i].h}),
                  view().layout.options[i]);
    }
    // The view's board, with the buttons the scene placed beside it.
    BoardText expected_board = board_text_for(view());
    // board_text_for leaves the buttons out of what is compared here, so they come from the scene.
    // This shows that the page was sent the scene's buttons, while their exact places are checked
    // against numbers in the next test.
    expected_board.buttons = game->scene().board_text.buttons;
    ASSERT_EQ(expected_board.buttons.size(), 2u) << "도움 and 읽어 주기";
    EXPECT_EQ(page.boards.back(), board_json(expected_board));

    page.metrics = viewport(844, 390);
    frame();
    EXPECT_EQ(game->app().layout(), landscape);
    EXPECT_EQ(page.states.back(), landscape_state) << "turned back: byte for byte as before";
    EXPECT_EQ(page.boards.back(), landscape_board);

    word("answer:2");
    EXPECT_EQ(state_name(), "feedback");
    EXPECT_EQ(view().total_trials, 1);
}

TEST_F(PhonePageTest, TheBoardListsThePiecesNeverTheTotal) {
    // The pieces text is built from the pictures: one 10,000 note and two 1,000 notes read as "만원
    // 1장, 천원 2장". The right answer is the option at index 1.
    levels->first_question =
        Trial("모두 얼마일까요?", "12,000원", {"11,000원", "12,000원", "13,000원", "21,000원"},
              {"bill_10000.png", "bill_1000.png", "bill_1000.png"});
    frame();
    const std::string off_board = R"({"pieces": "", "prompt": "", "options": [], "focus": -1, )"
                                  R"("answering": false, "buttons": []})";
    ASSERT_EQ(page.boards.size(), 1u);
    EXPECT_EQ(page.boards.back(), off_board);

    word("start");
    std::string options;
    // Rows are 139 apart and 115 high, which leaves gaps of 24. The last ends at 745 + 115 = 860.
    const int ys[] = {328, 467, 606, 745};
    const char* texts[] = {"11,000원", "12,000원", "13,000원", "21,000원"};
    for (int i = 0; i < 4; ++i) {
        options += std::string(i ? ", " : "") + R"({"x": 160, "y": )" + std::to_string(ys[i]) +
                   R"(, "w": 1120, "h": 115, "text": )" + esc(texts[i]) +
                   R"(, "mark": "", "tag": ""})";
    }
    const auto button = [](int y, int h, const char* text, const char* word) {
        return R"({"x": 1294, "y": )" + std::to_string(y) + R"(, "w": 132, "h": )" +
               std::to_string(h) + R"(, "text": )" + esc(text) + R"(, "word": ")" + word +
               R"(", "primary": false, "fontSize": 49})";
    };
    // The two buttons span the same height as the options: 328 + 207 = 535, a gap of 14, then 549
    // + 311 = 860.
    const std::string buttons =
        button(328, 207, "도움", "help") + ", " + button(549, 311, "읽어 주기", "read");
    const std::string asking = R"({"pieces": )" + esc("만원 1장, 천원 2장") + R"(, "prompt": )" +
                               esc("모두 얼마일까요?") + R"(, "options": [)" + options +
                               R"(], "focus": 0, "answering": true, "buttons": [)" + buttons + "]}";
    EXPECT_EQ(page.boards.back(), asking);
    frames(3);
    // Two boards are the empty one and the question; three idle frames add none.
    EXPECT_EQ(page.boards.size(), 2u) << "sent again only when it changed";

    word("answer:1");
    EXPECT_EQ(state_name(), "feedback");
    EXPECT_EQ(view().total_score, 1) << "the word answered the option of its index";
    // The options string is reused unchanged, so mark and tag must stay empty after the answer
    // too. The focus also stays at 0 although option 1 was answered, and the buttons are gone.
    const std::string shown = R"({"pieces": )" + esc("만원 1장, 천원 2장") + R"(, "prompt": )" +
                              esc("모두 얼마일까요?") + R"(, "options": [)" + options +
                              R"(], "focus": 0, "answering": false, "buttons": []})";
    EXPECT_EQ(page.boards.back(), shown);

    word("menu");
    EXPECT_EQ(state_name(), "menu") << "the page's leave button during play";
    EXPECT_EQ(page.boards.back(), off_board);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(csv_fields(rows()[0])[1], "stopped");
}

TEST_F(PhonePageTest, AMakeAmountQuestionHasNoPiecesAndItsQuestionAsPrompt) {
    // No pictures are given, and the answer is itself a list of notes, so a pieces text here would
    // give it away.
    levels->first_question = Trial("12,000원을 만들려면?", "만원 1장, 천원 2장",
                                   {"만원 1장, 천원 2장", "만원 1장", "천원 2장", "오천원 2장"});
    word("start");
    const BoardText board = board_text_for(view());
    EXPECT_EQ(board.pieces, "");
    EXPECT_EQ(board.prompt, "12,000원을 만들려면?");
    ASSERT_EQ(board.options.size(), 4u);
    EXPECT_EQ(board.options[3].text, "오천원 2장");
}

// ---- the desktop window ----------------------------------------------------

std::vector<Uint8> window_pixels(SDL_Window* window) {
    // Fetched anew on every call, since SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<Uint8> pixels;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        // Only the visible bytes of each row are copied. The pitch may be larger than the width
        // times 4, and padding would make equal pictures compare as different.
        pixels.insert(pixels.end(), row, row + surface->w * 4);
    }
    return pixels;
}

relko::Color window_pixel(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    Uint32 value = 0;
    // memcpy reads the four bytes without assuming alignment, and SDL_GetRGB then applies the
    // surface's own channel order.
    std::memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

class DesktopWindowTest : public GameTest {
  protected:
    void resize(int width, int height) {
        SDL_SetWindowSize(game->window().sdl_window(), width, height);
        frame();
    }
    // A press at the centre of an option, in the window's pixels.
    void click_option(int index) {
        const relko::Rect& option = view().layout.options[index];
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(game->window().sdl_window(), &width, &height);
        const relko::Rect shown = fitted_into(game->app().layout().screen, width, height);
        // Scales from the frame to the window, then adds the offset of the shown picture. In a 960
        // by 540 window the picture is 864 wide, so a centre at frame x 720 lands 720 * 864 / 1440
        // = 432 pixels right of shown.x. Multiplying comes first so that the division does not
        // round the fraction away.
        push_click(shown.x + option.centerx() * shown.w / game->app().layout().screen.width,
                   shown.y + option.centery() * shown.h / game->app().layout().screen.height);
        frame();
    }
};

TEST_F(DesktopWindowTest, AResizedWindowShowsTheWholeGameAndPressesHitWhatTheyShow) {
    // Pixels are read back from the window below, so frames must be painted even when the scene
    // has not changed.
    game->painter().set_skip_unchanged(false);
    frame();
    apply(Command::start());
    frame();
    const Layout start_up = game->app().layout();
    const std::vector<Uint8> start_up_picture = window_pixels(game->window().sdl_window());
    const Trial asked = trial();

    struct Case {
        int width, height;
        ScreenSize drawn;
    };
    // The wide windows keep the 1440 by 900 drawing and have room left at the sides; the upright
    // ones get a drawing of their own proportions, as 900 * 1000 / 600 = 1500, and are filled
    // completely.
    for (const Case c : {Case{960, 540, {1440, 900}}, Case{600, 1000, {900, 1500}},
                         Case{1920, 1080, {1440, 900}}, Case{700, 1400, {900, 1800}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Trial before = trial();
        resize(c.width, c.height);
        EXPECT_EQ(game->app().layout().screen, c.drawn);
        EXPECT_EQ(view().layout, lay_out_play(game->app().layout(), 4, 1, false));
        EXPECT_EQ(trial().options, before.options) << "the question stays";
        const relko::Rect shown = fitted_into(c.drawn, c.width, c.height);
        EXPECT_TRUE(shown.w == c.width || shown.h == c.height) << "as large as fits";
        // The last option is drawn where the press lands: white inside, and
        // the rest of the window is plain background.
        const relko::Rect& last = view().layout.options[3];
        const int drawn_w = game->app().layout().screen.width;
        const int drawn_h = game->app().layout().screen.height;
        // The 40 is added after scaling, so it counts window pixels from the option's left edge at
        // every size.
        EXPECT_EQ(
            window_pixel(game->window().sdl_window(), shown.x + last.x * shown.w / drawn_w + 40,
                         shown.y + last.centery() * shown.h / drawn_h),
            COLORS.WHITE);
        // Holds for the two wide windows only; half of shown.x is the middle of the left bar.
        if (shown.x > 0) {
            EXPECT_EQ(window_pixel(game->window().sdl_window(), shown.x / 2, c.height / 2),
                      COLORS.BACKGROUND);
        }
        // The last option, which a frame drawn at its top left would lose.
        push_key(SDLK_DOWN);
        frame();
        // The focus now stands on neither the starting option nor the pressed one, so a press that
        // moved it would be noticed.
        const int focus = view().focus;
        click_option(3);
        EXPECT_EQ(view().answered_option, 3) << "the press hit the option where it shows";
        EXPECT_EQ(view().focus, focus);
        // The next pass compares and presses a new question, so the feedback and practice steps
        // must be over first.
        scenes::finish_feedback(game->app());
        scenes::finish_practice(game->app());
    }
    EXPECT_EQ(view().total_trials, 4);

    resize(start_up.screen.width, start_up.screen.height);
    EXPECT_EQ(game->app().layout(), start_up) << "back at the start-up size: exactly as before";
    // The same question as at the start pictures the same pixels.
    levels->first_question = asked;
    apply(Command::back());
    apply(Command::start());
    frame();
    EXPECT_EQ(window_pixels(game->window().sdl_window()), start_up_picture);
}

TEST_F(DesktopWindowTest, AFingerOnAScaledWindowMapsToTheFrame) {
    apply(Command::start());
    frame();
    // This window has exactly the shape of its 900 by 1500 drawing, so no bars are left.
    resize(600, 1000);
    const relko::Rect& option = view().layout.options[1];
    // SDL gives touch positions as fractions of the window. Without bars these equal fractions of
    // the frame: frame x 450 gives 0.5, which is window x 300. In a window with bars this division
    // would miss the option.
    push_finger(static_cast<float>(option.centerx()) / 900.0f,
                static_cast<float>(option.centery()) / 1500.0f);
    frame();
    EXPECT_EQ(view().answered_option, 1);
    // The right option may be any of the four, so the expected result is worked out from
    // correct().
    EXPECT_EQ(view().last_answer_correct, correct() == 1);
}

}  // namespace
}  // namespace boramnip::testing

// Study screens and study panels, driven by a level manager that is not this
// game's: the game takes it through the abstract interface unchanged.
#include "game_fixture.h"
#include "platform/resources.h"
#include "scripted_level_source.h"
#include "sdl/icons.h"

#include <SDL_image.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// The hint that closes a study screen or panel; seeing it as the last block is how these tests
// know that studying is still on. The next two texts are the header's centre line, while studying
// and while a question can be answered.
const std::string kContinue = "화면을 누르거나 스페이스를 누르세요.";
const std::string kStudyNow = "잘 보아 두세요.";
const std::string kPickAnswer = "알맞은 것을 골라 주세요.";

// `source`, when given, is pointed at the game's level source.
std::unique_ptr<SdlGame> make_study_game(std::vector<ScriptedLevel> levels,
                                         ScriptedLevelSource** source = nullptr,
                                         ScreenSize size = ScreenSize{}) {
    // The lambda holds its own copy of the levels but just the address in `source`, so the
    // variable behind it has to exist whenever the factory runs. The fixture passes its member for
    // that reason.
    return std::make_unique<SdlGame>(
        GameIdentity{"t", "study_test", 1},
        [levels, source] {
            // The captured levels are const inside the lambda and so are copied, not moved out: a
            // second run of the factory would still start from the full script.
            auto made = std::make_unique<ScriptedLevelSource>(levels);
            if (source != nullptr) {
                *source = made.get();
            }
            // Ownership leaves with the return, but the object stays where it is on the heap, so
            // the raw pointer handed out just before remains usable for as long as the game keeps
            // its level source.
            return made;
        },
        size);
}

// Level 1: three study screens, then questions with, without and with a
// study panel. Level 2 has no study list at all.
std::vector<ScriptedLevel> two_level_script() {
    // Getting to the first set of options takes five presses: one starts the game, three turn the
    // screens and one closes the panel of question 1. The third screen has no lines, so it shows
    // just its title and the hint.
    return {
        ScriptedLevel{{scripted_trial("문제 1", "정답은 나입니다."), scripted_trial("문제 2"),
                       scripted_trial("문제 3", "이번에도 나입니다.")},
                      std::vector<StudyScreen>{{"첫째 화면", "", {"사과", "배"}},
                                               {"둘째 화면", "", {"감"}},
                                               {"셋째 화면", "", {}}}},
        ScriptedLevel{{scripted_trial("다음 단계 문제")}, std::nullopt},
    };
}

// Runs a game on scripted levels and reads back what a player would see: text blocks, header and
// log rows. A test that needs other levels calls restart_with, which replaces the game, its log
// folder and the borrowed level source together, so none of them can be left over from the game
// before.
class StudyTest : public GameTest {
  protected:
    void make_game() override { restart_with(two_level_script()); }

    void restart_with(std::vector<ScriptedLevel> levels) {
        // The old game has to go before its log folder does, since it may still be writing there.
        // From here until the new game is made, source_ points at nothing valid.
        game.reset();
        // Rows of an earlier game would otherwise be counted by rows(). An empty log_dir means
        // there is no folder to clear, and a failed removal is ignored.
        if (!log_dir.empty()) {
            std::error_code ignored;
            fs::remove_all(log_dir, ignored);
        }
        game = make_study_game(std::move(levels), &source_);
        use_temp_log();
        game->set_page_build(true);  // study texts become observable content blocks
    }

    ScriptedLevelSource& source() { return *source_; }
    // Borrowed from the game, which owns the level source: null until the factory has run, and
    // dangling once the game is reset. source() dereferences it without a check.
    ScriptedLevelSource* source_ = nullptr;

    // One key, then one frame, so the effect can be checked right after the call and two presses
    // never fall into the same frame.
    void press(SDL_Keycode key) {
        push_key(key);
        frame();
    }

    // Answers the current question with the keys and lets the toast run out;
    // bounded, so that a study phase that swallows the arrows fails instead of
    // hanging.
    void answer_right() {
        // Only DOWN is sent, so the focus must not start below the target. From focus 0 with
        // target 1, one press is enough and the loop ends.
        const int target = correct();
        for (int i = 0; i < OPTION_COUNT && view().focus < target; ++i) {
            press(SDLK_DOWN);
        }
        // A failed ASSERT returns from this helper alone, not from the test; callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_EQ(view().focus, target);
        press(SDLK_SPACE);
        ASSERT_EQ(state_name(), "feedback");
        // Afterwards the game stands on the next question, with its study panel open if it has
        // one, or in level_complete after the last question.
        frames(FEEDBACK_DURATION);
    }

    // Keeps the scene's order, so an ElementsAre on the result checks the sequence and also that
    // nothing else is there, such as options during a study phase.
    std::vector<std::string> block_texts() const {
        std::vector<std::string> texts;
        for (const auto& block : page_text_boxes(game->scene())) {
            texts.push_back(block.text);
        }
        return texts;
    }

    // Field 1 of a row is its status. An index past the end gives a text that matches no status,
    // so the test fails with a readable message instead of reading out of range.
    std::string status_of_row(std::size_t i) const {
        const auto all = rows();
        return i < all.size() ? csv_fields(all[i]).at(1) : std::string("<no row>");
    }

    // The header of the frame on screen.
    struct TopBar {
        Lines left_lines;
        std::string center_line;
        Lines right_lines;
    };
    // A scene without a board gives an empty header, and an absent centre or right part becomes an
    // empty value. The comparison then fails normally, but absent and empty look the same here.
    TopBar top_bar() const {
        const auto& board = game->scene().board;
        const Header header = board ? board->header : Header{};
        return {header.left, header.center.value_or(""), header.right.value_or(Lines{})};
    }
};

// Turns the pages with Return, a click and a finger in turn, each moving on by exactly one:
// screens 0, 1 and 2, then the panel of question 1, then its options.
TEST_F(StudyTest, ScreensComeOneAfterAnotherThenThePanelThenTheOptions) {
    press(SDLK_SPACE);  // menu: new game
    ASSERT_EQ(state_name(), "playing");
    EXPECT_TRUE(view().level_study_active());
    EXPECT_EQ(view().study_index, 0);
    EXPECT_THAT(block_texts(), ElementsAre("첫째 화면", "사과", "배", kContinue));
    EXPECT_EQ(top_bar().left_lines, Lines{"단계 1"}) << "no question line on a study screen";
    EXPECT_EQ(top_bar().center_line, kStudyNow);
    EXPECT_EQ(top_bar().right_lines, Lines{"1 / 3"});

    press(SDLK_DOWN);
    EXPECT_EQ(view().focus, 0) << "arrows do nothing on a study screen";
    EXPECT_FALSE(view().answering()) << "no answer on a study screen";

    press(SDLK_RETURN);
    EXPECT_EQ(view().study_index, 1);
    EXPECT_THAT(block_texts(), ElementsAre("둘째 화면", "감", kContinue));
    EXPECT_EQ(top_bar().right_lines, Lines{"2 / 3"});

    // A press on where an option lies only turns the page.
    const Rect option0 = view().layout.options.at(0);
    push_click(option0.centerx(), option0.centery());
    frame();
    EXPECT_EQ(view().study_index, 2);
    EXPECT_THAT(block_texts(), ElementsAre("셋째 화면", kContinue));
    EXPECT_EQ(top_bar().right_lines, Lines{"3 / 3"});

    push_finger(0.5f, 0.5f);
    frame();
    EXPECT_FALSE(view().level_study_active());
    ASSERT_TRUE(view().study_phase) << "the first question opens with its study panel";
    EXPECT_THAT(block_texts(), ElementsAre("문제 1", "정답은 나입니다.", kContinue))
        << "board as usual, then the panel instead of the options";
    EXPECT_EQ(top_bar().left_lines, (Lines{"단계 1", "문항 1 / 3"}));
    EXPECT_EQ(top_bar().center_line, kStudyNow);

    press(SDLK_DOWN);
    EXPECT_EQ(view().focus, 0) << "arrows do nothing on the study panel";
    EXPECT_FALSE(view().answering()) << "no answer on the study panel";
    // Option 1 is the right answer to this question, as the end of the test shows. A click that
    // closed the panel and also reached the option beneath would therefore be scored, which the
    // zero counts below rule out.
    const Rect option1 = view().layout.options.at(1);
    push_click(option1.centerx(), option1.centery());
    frame();
    EXPECT_FALSE(view().study_phase);
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(source().answers_checked, 0);
    EXPECT_EQ(view().total_trials, 0);
    EXPECT_THAT(block_texts(), ElementsAre("문제 1", "가", "나", "다", "라"));
    EXPECT_EQ(top_bar().center_line, kPickAnswer);

    // The focus is still on option 0 after the study phase, so one DOWN reaches the right answer
    // and the score becomes 1.
    press(SDLK_DOWN);
    EXPECT_EQ(view().focus, 1);
    press(SDLK_SPACE);
    EXPECT_EQ(state_name(), "feedback");
    EXPECT_EQ(source().answers_checked, 1);
    EXPECT_EQ(view().total_score, 1);
}

TEST_F(StudyTest, EveryQuestionWithStudyTextShowsItsPanelAndALevelWithoutAListShowsNone) {
    for (int i = 0; i < 5; ++i) {  // menu, three screens, the first panel
        press(SDLK_SPACE);
    }
    ASSERT_FALSE(view().study_phase);
    ASSERT_NO_FATAL_FAILURE(answer_right());
    EXPECT_EQ(view().level_info().question, 2);
    EXPECT_FALSE(view().study_phase) << "question 2 has no study text";
    EXPECT_THAT(block_texts(), ElementsAre("문제 2", "가", "나", "다", "라"));
    ASSERT_NO_FATAL_FAILURE(answer_right());
    EXPECT_TRUE(view().study_phase) << "question 3 brings its panel when it is prepared";
    EXPECT_THAT(block_texts(), ElementsAre("문제 3", "이번에도 나입니다.", kContinue));
    // The panel has to be closed first: it ignores the arrows, so answer_right could not move the
    // focus.
    press(SDLK_RETURN);
    ASSERT_NO_FATAL_FAILURE(answer_right());
    ASSERT_EQ(state_name(), "level_complete");

    // One press is enough here, because level 2 has neither a study list nor a study text on its
    // question.
    press(SDLK_SPACE);
    EXPECT_EQ(state_name(), "playing");
    EXPECT_FALSE(view().level_study_active());
    EXPECT_FALSE(view().study_phase);
    EXPECT_THAT(block_texts(), ElementsAre("다음 단계 문제", "가", "나", "다", "라"));
}

// An absent list and a present but empty one must behave alike: with no screen to show, index 0
// would refer to nothing.
TEST_F(StudyTest, NoListOrAnEmptyListStartsOnTheFirstQuestion) {
    for (const auto& study :
         {std::optional<std::vector<StudyScreen>>{},
          std::optional<std::vector<StudyScreen>>{std::vector<StudyScreen>{}}}) {
        // The optional is tested for holding a list, not for the list having screens, so the empty
        // vector counts as true here.
        SCOPED_TRACE(study ? "empty list" : "no list");
        restart_with({ScriptedLevel{{scripted_trial("문제")}, study}});
        press(SDLK_SPACE);
        EXPECT_FALSE(view().level_study_active());
        EXPECT_FALSE(view().study_phase);
        EXPECT_THAT(block_texts(), ElementsAre("문제", "가", "나", "다", "라"));
        EXPECT_EQ(top_bar().center_line, kPickAnswer);
        press(SDLK_SPACE);
        EXPECT_EQ(view().answered_option, 0) << "the first Space already answers";
    }
}

TEST_F(StudyTest, EscapeLeavesAStudyPanelOrScreenWithAStoppedRow) {
    // One press fewer than it takes to reach the options, so the game is left on the panel of
    // question 1.
    for (int i = 0; i < 4; ++i) {  // menu, three screens
        press(SDLK_SPACE);
    }
    ASSERT_TRUE(view().study_phase);
    press(SDLK_ESCAPE);
    EXPECT_EQ(state_name(), "menu");
    // Leaving writes a row although no question has been answered yet.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(status_of_row(0), "stopped");

    press(SDLK_SPACE);
    EXPECT_TRUE(view().level_study_active()) << "a new start shows the study screens again";
    EXPECT_EQ(view().study_index, 0);
    EXPECT_THAT(block_texts(), ElementsAre("첫째 화면", "사과", "배", kContinue));
    press(SDLK_ESCAPE);
    EXPECT_EQ(state_name(), "menu");
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(status_of_row(1), "stopped");
    EXPECT_EQ(source().answers_checked, 0);
}

// ---- sizes ----------------------------------------------------------------------

// A resource tree with the game's font, a 100 x 260 picture of one colour and
// a banknote, so that a picture's height is known exactly.
class PictureTree {
  public:
    // Compared for exact equality on the canvas. That works because PNG is lossless and the
    // picture is expected to be drawn at its own size, without blending from scaling.
    static constexpr relko::Color kPictureColor{200, 30, 40};

    // Points the resource lookup at a temporary folder for as long as this object lives. That
    // setting lies outside the object, so two trees must not be alive at once: the first to go
    // would reset it for both.
    PictureTree() : root_(fresh_temp_dir("boramnip-study-pictures")) {
        const fs::path source(BORAMNIP_SOURCE_ASSETS);
        fs::create_directories(root_ / "assets" / "icons");
        fs::create_directories(root_ / "assets" / "fonts");
        fs::copy_file(source / "fonts" / "malgun.ttf", root_ / "assets" / "fonts" / "malgun.ttf");
        fs::copy_file(source / "icons" / "bill_10000.png",
                      root_ / "assets" / "icons" / "bill_10000.png");
        relko::SurfacePtr tall(
            SDL_CreateRGBSurfaceWithFormat(0, 100, 260, 32, SDL_PIXELFORMAT_ARGB8888));
        // A null rectangle fills the whole surface. Alpha 255 keeps the board from showing through
        // and changing the colour.
        SDL_FillRect(
            tall.get(), nullptr,
            SDL_MapRGBA(tall->format, kPictureColor.r, kPictureColor.g, kPictureColor.b, 255));
        const std::string tall_path = (root_ / "assets" / "icons" / "tall.png").string();
        // A constructor cannot use ASSERT, which returns from the function, so the result is kept
        // for the test to check through saved(). IMG_SavePNG gives 0 on success.
        saved_ = IMG_SavePNG(tall.get(), tall_path.c_str()) == 0;
        set_resource_base_dir_for_tests(root_);
        // Pictures loaded before from the real assets must not be served in place of those in this
        // tree.
        clear_icon_cache();
    }

    ~PictureTree() {
        // Undoes the constructor: nothing loaded from this tree may stay in the cache for later
        // tests, and the lookup must leave the folder before it is removed. The error_code
        // overload keeps the removal from throwing in a destructor.
        clear_icon_cache();
        set_resource_base_dir_for_tests(std::nullopt);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // A copy would remove the folder and reset the lookup while the other object still relied on
    // them.
    PictureTree(const PictureTree&) = delete;
    PictureTree& operator=(const PictureTree&) = delete;

    bool saved() const { return saved_; }

  private:
    fs::path root_;
    bool saved_ = false;
};

// Works for surfaces with four bytes per pixel only, and x and y must lie inside, as nothing is
// checked. The pitch is in bytes, so a row of 5760 bytes is 1440 pixels and pixel (2, 1) is at
// index 1442.
relko::Color rgb(SDL_Surface* surface, int x, int y) {
    const Uint32 value = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return relko::Color{r, g, b};
}

// The box is clipped to the surface, with its right and bottom edges exclusive. A box wholly
// outside counts 0, so an expected 0 says something only for a box that is on the canvas.
int count_color(SDL_Surface* surface, const Rect& box, relko::Color color) {
    int count = 0;
    for (int y = std::max(0, box.y); y < std::min(surface->h, box.bottom()); ++y) {
        for (int x = std::max(0, box.x); x < std::min(surface->w, box.right()); ++x) {
            count += rgb(surface, x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// Builds the whole block, style included, so one comparison covers place, text, font size, weight
// and padding. Only the size and weight differ between the study texts.
ContentBlock study_block(const Rect& box, const std::string& text, int size, int weight) {
    return ContentBlock{box.x,
                        box.y,
                        box.w,
                        box.h,
                        text,
                        {{"fontSize", static_cast<long long>(size)},
                         {"fontWeight", static_cast<long long>(weight)},
                         {"color", std::string("#30323e")},
                         {"paddingX", 16LL},
                         {"paddingY", 10LL},
                         {"lineHeight", 1.25}}};
}

enum class Picture { none, tall, missing };

// What a study screen holds, followed by where its lines are expected, in canvas pixels. With no
// lines the last three numbers are not read.
struct StudyCase {
    bool title;
    Picture picture;
    int lines;
    int first_line_y;
    int line_step;
    int line_size;
};

struct ScreenCase {
    ScreenSize screen;
    int text_line;
    int hint_line;
    Rect board;
    Rect hint;
    Rect panel;
    Rect panel_hint;
    std::vector<StudyCase> studies;
};

// Shows each study screen at two screen sizes and checks it twice, as text blocks and as pixels,
// then does the same for the panel that follows the last screen.
TEST_F(StudyTest, StudySizesFollowTheScreen) {
    PictureTree pictures;
    ASSERT_TRUE(pictures.saved()) << IMG_GetError();
    // Example at 1440 x 900: the content starts at 130 + 26 = 156; a title of 78 and a gap of 10
    // put the first line at 244; the picture's 260 and 14 more put it at 518. Five lines in a room
    // of 256 get a step of 51. Eight lines of 76 fill 608, the board's 660 less 26 above and
    // below. Forty lines do not fit, so they show the smallest step.
    const std::vector<ScreenCase> cases = {
        {{1440, 900},
         78,
         61,
         {160, 130, 1120, 660},
         {160, 806, 1120, 61},
         {160, 328, 1120, 107},
         {160, 453, 1120, 61},
         {
             {true, Picture::none, 3, 244, 82, 49},     // fits: the normal step
             {true, Picture::tall, 5, 518, 51, 34},     // room 256: squeezed
             {true, Picture::missing, 5, 244, 82, 49},  // a failing picture takes no room
             {false, Picture::none, 8, 156, 76, 50},    // size follows the step, above normal
             {false, Picture::none, 40, 156, 42, 34},   // the smallest step
             {false, Picture::none, 0, 0, 0, 0},        // only the hint
         }},
        {{1100, 740},
         64,
         50,
         {40, 130, 1020, 500},
         {40, 646, 1020, 50},
         {40, 328, 1020, 88},
         {40, 434, 1020, 50},
         {
             {true, Picture::none, 3, 230, 68, 40},
             {false, Picture::none, 40, 156, 35, 28},  // the smallest step
             {true, Picture::tall, 5, 504, 35, 28},    // runs past the board, nothing cut off
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        // Used for the font sizes only. Positions come from the table as plain numbers, so a
        // change in the layout shows up as a failure.
        const Layout layout = layout_for_screen(c.screen);
        std::vector<StudyScreen> screens;
        for (const auto& s : c.studies) {
            StudyScreen screen;
            // An empty title or image stands for none. The missing picture is a name that
            // PictureTree does not create.
            screen.title = s.title ? "제목" : "";
            screen.image = s.picture == Picture::tall      ? "tall.png"
                           : s.picture == Picture::missing ? "missing.png"
                                                           : "";
            for (int i = 0; i < s.lines; ++i) {
                screen.lines.push_back("줄 " + std::to_string(i + 1));
            }
            screens.push_back(screen);
        }
        auto sized = make_study_game({ScriptedLevel{{scripted_trial("문제", "공부")}, screens}},
                                     nullptr, c.screen);
        // This game is local and does not go through the fixture's use_temp_log, so its log is
        // sent to the temporary folder by hand.
        sized->use_session_log(std::make_unique<relko::SessionLogger>("study_test", log_dir));
        sized->set_page_build(true);
        sized->app().apply(Command::start());
        // Fetched once and read after each draw below, so the game has to go on painting into this
        // same surface.
        SDL_Surface* surface = sized->frame_surface();

        for (std::size_t i = 0; i < c.studies.size(); ++i) {
            const StudyCase& s = c.studies[i];
            SCOPED_TRACE("study screen " + std::to_string(i));
            // Ties the table row to the page on show: the confirm at the end of each round must
            // have turned exactly one page.
            ASSERT_EQ(sized->app().view().study_index, static_cast<int>(i));
            sized->draw();

            // Title, lines, hint, in that order. A picture adds no text block, so it is checked by
            // its pixels further down.
            std::vector<ContentBlock> expected;
            const Rect& b = c.board;
            if (s.title) {
                expected.push_back(study_block({b.x + 24, b.y + 26, b.w - 48, c.text_line}, "제목",
                                               layout.fonts.medium, 800));
            }
            for (int k = 0; k < s.lines; ++k) {
                expected.push_back(
                    study_block({b.x + 30, s.first_line_y + k * s.line_step, b.w - 60, s.line_step},
                                "줄 " + std::to_string(k + 1), s.line_size, 800));
            }
            expected.push_back(study_block(c.hint, kContinue, layout.fonts.small, 700));
            EXPECT_EQ(page_text_boxes(sized->scene()), expected);

            // The board on the canvas: its border lies inside the rectangle.
            EXPECT_EQ(rgb(surface, b.x, b.centery()), COLORS.PANEL_BORDER);
            EXPECT_EQ(rgb(surface, b.x - 1, b.centery()), COLORS.BACKGROUND);
            // bottom() is the first row past the board, so the last border row is one above it and
            // the next row is already background.
            EXPECT_EQ(rgb(surface, b.centerx(), b.bottom() - 1), COLORS.PANEL_BORDER);
            EXPECT_EQ(rgb(surface, b.centerx(), b.bottom()), COLORS.BACKGROUND);

            // With a title at 1440 x 900 this is 130 + 26 + 78 + 10 = 244; without one it is 156.
            const int picture_top = b.y + 26 + (s.title ? c.text_line + 10 : 0);
            const int x = b.centerx();
            // The 100 columns run from x - 50 to x + 49 and the 260 rows from picture_top to
            // picture_top + 259. White just above and below shows that the picture is neither
            // stretched nor shifted.
            if (s.picture == Picture::tall) {
                EXPECT_EQ(rgb(surface, x, picture_top - 1), COLORS.WHITE);
                EXPECT_EQ(rgb(surface, x - 50, picture_top), PictureTree::kPictureColor);
                EXPECT_EQ(rgb(surface, x + 49, picture_top + 259), PictureTree::kPictureColor);
                EXPECT_EQ(rgb(surface, x, picture_top + 260), COLORS.WHITE);
            } else {
                // The missing picture comes right after the tall one on the same surface, so this
                // also catches remains of the screen before.
                EXPECT_EQ(count_color(surface, Rect{b.x, picture_top, b.w, 260},
                                      PictureTree::kPictureColor),
                          0);
            }
            // Turns the page; after the last study screen it opens the panel of the question,
            // which the checks after the loop rely on.
            sized->app().apply(Command::confirm());
        }

        sized->draw();
        ASSERT_TRUE(sized->app().view().study_phase);
        const auto blocks = page_text_boxes(sized->scene());
        // The question, the study text and the hint. A fourth block would mean that options are
        // shown beside the panel.
        ASSERT_EQ(blocks.size(), 3u);
        EXPECT_EQ(blocks[1], study_block(c.panel, "공부", layout.fonts.medium, 800));
        EXPECT_EQ(blocks[2], study_block(c.panel_hint, kContinue, layout.fonts.small, 700));
        // Eight pixels in is past the border but still within the text's padding of 16, so no
        // letter can cover the panel's colour.
        EXPECT_EQ(rgb(surface, c.panel.x + 8, c.panel.centery()), COLORS.SOFT_BLUE);
        EXPECT_EQ(rgb(surface, c.panel.x, c.panel.centery()), COLORS.PANEL_BORDER);
        EXPECT_EQ(rgb(surface, c.panel.centerx(), c.panel.bottom() - 1), COLORS.PANEL_BORDER);
        EXPECT_EQ(rgb(surface, c.panel.centerx(), c.panel.bottom()), COLORS.BACKGROUND);
    }
}

// ---- desktop drawing --------------------------------------------------------------

// Set BORAMNIP_STUDY_SHOTS to a folder to keep the two frames as BMP files.
void keep_frame(SDL_Surface* surface, const char* name) {
    // Without the variable nothing is written. A failed save fails the test but lets it run on.
    if (const char* dir = std::getenv("BORAMNIP_STUDY_SHOTS")) {
        const std::string path = (fs::path(dir) / name).string();
        EXPECT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
    }
}

TEST_F(StudyTest, DesktopDrawsTheStudyTextsPictureAndPanel) {
    PictureTree pictures;
    restart_with({ScriptedLevel{
        {scripted_trial("만원짜리 한 장은 얼마일까요?", "만원짜리 한 장은 10,000원입니다.")},
        std::vector<StudyScreen>{{"오늘 볼 돈",
                                  "bill_10000.png",
                                  {"만원짜리 한 장은 10,000원", "천원짜리 열 장과 같아요"}}}}});
    // restart_with switches the page build on; here the texts have to be drawn on the canvas,
    // where they can be found only by counting pixels.
    game->set_page_build(false);
    press(SDLK_SPACE);
    ASSERT_TRUE(view().level_study_active());
    SDL_Surface* surface = game->frame_surface();
    keep_frame(surface, "study_screen.bmp");

    // The title's box on the 1440 x 900 board: 160 + 24, 130 + 26, 1120 - 48 wide and 78 high. The
    // low bound asks for some lettering without depending on exact glyph shapes.
    EXPECT_GT(count_color(surface, Rect{184, 156, 1072, 78}, COLORS.BLACK), 100) << "title";
    // The banknote, fitted to 260 x 130, hangs from the top centre below the title.
    EXPECT_EQ(count_color(surface, Rect{590, 243, 260, 1}, COLORS.WHITE), 260);
    // The left edge is the centre 720 less half of 260, so 590. The row above, 243, is fully
    // white; from 244 on fewer than half of the 33,800 pixels may be, so a picture must have been
    // drawn.
    EXPECT_LT(count_color(surface, Rect{590, 244, 260, 130}, COLORS.WHITE), 260 * 130 / 2);
    EXPECT_GT(count_color(surface, Rect{160, 806, 1120, 61}, COLORS.BLACK), 100) << "hint";

    press(SDLK_SPACE);
    ASSERT_TRUE(view().study_phase);
    keep_frame(surface, "study_panel.bmp");
    // The same rectangle as in the 1440 x 900 case above; these numbers hold only while the
    // default screen is laid out that way.
    const Rect panel{160, 328, 1120, 107};
    EXPECT_EQ(rgb(surface, panel.x + 8, panel.centery()), COLORS.SOFT_BLUE);
    EXPECT_GT(count_color(surface, panel, COLORS.BLACK), 100) << "study text";
    EXPECT_GT(count_color(surface, Rect{160, 453, 1120, 61}, COLORS.BLACK), 100) << "hint";
    // The hint ends at 453 + 61 = 514, so this area starts just below it and would take in the
    // borders of option buttons.
    EXPECT_EQ(count_color(surface, Rect{160, 520, 1120, 340}, COLORS.PANEL_BORDER), 0)
        << "no option buttons below the panel";
}

}  // namespace
}  // namespace boramnip::testing

/*
 * Plays the choice game through queued input and direct commands, then checks the view state, the
 * session log, the scene's text or the drawn pixels. The push helpers only queue events, and a
 * call to frame() then handles the batch and advances the game, so several keys pushed before one
 * frame are handled in order. Tests that need no input events send commands with apply() instead,
 * and draw() renders without a frame. The correct option may differ from run to run, so tests read
 * correct() or wrong() before answering, or accept either outcome. Log checks pick CSV fields by
 * position, so they depend on the column order that one test pins down.
 */
#include "content/language.h"
#include "game_fixture.h"
#include "shared/draw_text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// ---- states and input ------------------------------------------------------

TEST_F(GameTest, MenuKeys) {
    push_key(SDLK_ESCAPE);
    push_key(SDLK_DOWN);
    frame();
    EXPECT_EQ(state_name(), "menu");
    push_key(SDLK_i);
    frame();
    EXPECT_EQ(state_name(), "guide");
    push_key(SDLK_i);
    push_key(SDLK_SPACE);
    push_key(SDLK_RETURN);
    frame();
    EXPECT_EQ(state_name(), "guide") << "I, Space and Return do nothing on the guide";
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(state_name(), "menu");
    push_key(SDLK_KP_ENTER);
    frame();
    EXPECT_EQ(state_name(), "menu") << "the keypad's Enter is not handled";
    push_key(SDLK_RETURN);
    frame();
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(view().level_info().level, 1);
}

TEST_F(GameTest, PointerOnMenuStartsAnywhereAndOnGuideGoesBack) {
    push_click(3, 3);
    frame();
    EXPECT_EQ(state_name(), "playing");
    push_key(SDLK_ESCAPE);
    push_key(SDLK_i);
    frame();
    EXPECT_EQ(state_name(), "guide");
    // Finger positions are fractions of the window, not pixels, so this is its centre.
    push_finger(0.5f, 0.5f);
    frame();
    EXPECT_EQ(state_name(), "menu");
}

TEST_F(GameTest, WheelScrollsTheGuideButNeverAboveItsTop) {
    push_wheel(3);
    frame();
    EXPECT_EQ(view().guide_scroll, 0) << "the wheel does nothing on the menu";
    push_key(SDLK_i);
    // Wheel and scroll have opposite signs: -4 gives 0 + 4 = 4, then 1 gives 4 - 1 = 3, and 10
    // would give -7, which is held at 0.
    push_wheel(-4);
    frame();
    EXPECT_EQ(view().guide_scroll, 4);
    push_wheel(1);
    frame();
    EXPECT_EQ(view().guide_scroll, 3);
    push_wheel(10);
    frame();
    EXPECT_EQ(view().guide_scroll, 0);
}

TEST_F(GameTest, ArrowsMoveTheFocusAndSpaceAnswersTheFocusedOption) {
    push_key(SDLK_SPACE);
    frame();
    push_key(SDLK_DOWN);
    push_key(SDLK_DOWN);
    push_key(SDLK_UP);
    // The focus goes 0, 1, 2, 1, and Left must leave it at 1; if Left acted like Up it would end
    // at 0.
    push_key(SDLK_LEFT);
    frame();
    EXPECT_EQ(view().focus, 1);
    // Noted before the answer, because the state expected below depends on it: option 1 may be the
    // right one or not.
    const bool right = correct() == 1;
    push_key(SDLK_SPACE);
    frame();
    EXPECT_EQ(state_name(), right ? "feedback" : "walkthrough");
    EXPECT_EQ(view().answered_option, 1);
    EXPECT_EQ(view().total_trials, 1);
    EXPECT_EQ(view().total_score, right ? 1 : 0);
    EXPECT_EQ(view().last_answer_correct, right);
}

TEST_F(GameTest, DoubleSpaceAnswersOnce) {
    push_key(SDLK_SPACE);
    frame();
    // Both presses are in one batch, so the second meets the state that the first has just caused:
    // the feedback or the walkthrough.
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
    frame();
    EXPECT_EQ(state_name(), view().last_answer_correct ? "feedback" : "walkthrough")
        << "the second Space neither answers nor leaves a wrong answer's count";
    EXPECT_EQ(view().total_trials, 1);
}

TEST_F(GameTest, HeldKeyRepeatsAreNotPresses) {
    push_key(SDLK_SPACE);
    frame();
    // Answering also has to run the feedback to its end, as the checks below need question 2 with
    // its focus back on option 0.
    answer_with_keys(correct());
    ASSERT_EQ(state_name(), "playing");
    ASSERT_EQ(view().level_info().question, 2);
    // Had the repeats counted as presses, Space would have answered question 2, making two trials,
    // and Down would have moved the focus to 1.
    push_key(SDLK_SPACE, /*repeat=*/true);
    push_key(SDLK_DOWN, /*repeat=*/true);
    frame();
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(view().focus, 0);
    EXPECT_EQ(view().total_trials, 1);
}

TEST_F(GameTest, PointerAnswersTheOptionUnderItAndLeavesTheFocus) {
    push_key(SDLK_SPACE);
    frame();
    push_key(SDLK_DOWN);
    frame();
    const Rect gap{160, 443, 1120, 24};  // between options 0 and 1
    // This lands at (170, 448), inside the gap that runs from y 443 up to 467.
    push_click(gap.x + 10, gap.y + 5);
    push_click(700, 200);  // on the board
    frame();
    EXPECT_EQ(state_name(), "playing") << "a press in a gap or on the board answers nothing";
    const Rect third = view().layout.options[2];
    push_click(third.x, third.y);  // top-left corner is inside
    frame();
    EXPECT_EQ(state_name(), "feedback");
    // The Down key put the focus on 1, and the press on option 2 must not drag it along.
    EXPECT_EQ(view().focus, 1);
    EXPECT_EQ(view().level_info().score, correct() == 2 ? 1 : 0);
}

TEST_F(GameTest, OneTouchActsOnce) {
    // SDL reports a touch twice: as a finger and as a mouse press from the
    // touch device. Only the finger counts.
    push_finger(0.5f, 0.5f);
    // The same point as the finger: half of 1440 by 900 is (720, 450). SDL_TOUCH_MOUSEID marks a
    // mouse event that SDL made from a touch.
    push_click(720, 450, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(view().total_trials, 0);
}

TEST_F(GameTest, OtherMouseButtonsDoNothing) {
    // A left press at this spot would start the game, since the menu takes a press anywhere.
    push_click(720, 450, SDL_BUTTON_RIGHT);
    push_click(720, 450, SDL_BUTTON_MIDDLE);
    frame();
    EXPECT_EQ(state_name(), "menu");
}

TEST_F(GameTest, EscapeInFeedbackStopsTheSessionAndTheTimerRunsDownInTheMenu) {
    push_key(SDLK_SPACE);
    frame();
    push_key(SDLK_SPACE);
    frame();
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(state_name(), "menu");
    EXPECT_GT(view().feedback_timer, 0);
    // The timer keeps counting after the session has stopped; running out in the menu must not
    // bring up the next question.
    frames(FEEDBACK_DURATION);
    EXPECT_EQ(view().feedback_timer, 0);
    EXPECT_EQ(state_name(), "menu");
    const auto lines = rows();
    ASSERT_EQ(lines.size(), 1u);
    const auto fields = csv_fields(lines[0]);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[0], "kestro_67_boramnip");
    EXPECT_EQ(fields[1], "stopped");
    EXPECT_EQ(fields[5], "ko");
    // Option 0 may be right or wrong, so only the sum of correct_actions and wrong_actions is
    // fixed: 1 + 0 or 0 + 1.
    EXPECT_EQ(std::stoi(fields[7]) + std::stoi(fields[8]), 1);
    EXPECT_EQ(fields[11], fields[7]) << "score equals the right answers";
}

// Hints: three steps on the first question, one before the right answer and one in the practice
// make 5. Answers: one wrong, one right, a practice that is left out, and one more right give 2
// right, 1 wrong and a score of 2.
TEST_F(GameTest, TheRowCountsEachHelpStepAndFirstAnswersOnly) {
    apply(Command::start());
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(apply(Command::help()));
    }
    // A refused request returns false and must not add to hints_used.
    EXPECT_FALSE(apply(Command::help())) << "three steps";
    answer_now(false);  // after all the help: still the player's answer
    apply(Command::help());
    apply(Command::press(correct()));  // right after a step of help
    scenes::finish_feedback(game->app());
    ASSERT_TRUE(view().practice) << "the missed question once more";
    apply(Command::help());
    apply(Command::press(wrong()));  // a practice: counted in no answer column
    scenes::finish_feedback(game->app());
    ASSERT_FALSE(view().practice);
    answer_now(true);
    apply(Command::back());

    // The header is all that comes before the first CRLF. The field numbers used in these tests
    // follow this order, for example 7 for correct_actions and 8 for wrong_actions.
    const std::string log = relko::testing::read_bytes(game->session_log().log_file());
    EXPECT_EQ(log.substr(0, log.find("\r\n")),
              "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
              "correct_actions,wrong_actions,hints_used,restarts,score")
        << "the twelve columns in their order";
    const auto lines = rows();
    ASSERT_EQ(lines.size(), 1u);
    const auto fields = csv_fields(lines[0]);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[1], "stopped");
    EXPECT_EQ(fields[7], "2") << "correct_actions: first answers";
    EXPECT_EQ(fields[8], "1") << "wrong_actions: first answers";
    EXPECT_EQ(fields[9], "5") << "hints_used: every step of help";
    EXPECT_EQ(fields[10], "0");
    EXPECT_EQ(fields[11], "2") << "score: first answers";
}

TEST_F(GameTest, EscapeOnEndScreensDoesNothing) {
    push_key(SDLK_SPACE);
    frame();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer_with_keys(correct());
    }
    ASSERT_EQ(state_name(), "level_complete");
    EXPECT_EQ(view().level_summary, (LevelSummary{5, 5}));
    // Neither key may leave the end screen, while a press anywhere, even in the corner, goes on to
    // level 2.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_i);
    frame();
    EXPECT_EQ(state_name(), "level_complete");
    push_click(5, 5);
    frame();
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(view().level_info().level, 2);
    EXPECT_EQ(view().total_score, 5) << "totals run across levels";
}

TEST_F(GameTest, ClosingTheWindowOnLevelCompleteWritesOneStoppedRow) {
    push_key(SDLK_SPACE);
    frame();
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer_with_keys(wrong());
    }
    ASSERT_EQ(state_name(), "level_complete");
    push_quit();
    push_key(SDLK_SPACE);  // behind the close request: dropped
    // A false return means that the game should end; the close request leaves the state as it was.
    EXPECT_FALSE(frame());
    EXPECT_EQ(state_name(), "level_complete");
    // The close may be reported twice, by the event and by this command, yet the session must give
    // a single row.
    apply(Command::quit());  // the entry's clean-up
    const auto lines = rows();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], StartsWith("kestro_67_boramnip,stopped,"));
    EXPECT_EQ(csv_fields(lines[0])[8], "5");
}

TEST_F(GameTest, ClosingTheWindowOnTheMenuWritesNothing) {
    push_quit();
    EXPECT_FALSE(frame());
    apply(Command::quit());
    // No session was started, so not even a log file with only its header may appear.
    EXPECT_FALSE(std::filesystem::exists(game->session_log().log_file()));
}

TEST_F(GameTest, AWholeGameEndsOnGameCompleteWithOneCompletedRow) {
    push_key(SDLK_SPACE);
    frame();
    int expected_score = 0;
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
            // Mixes right and wrong answers in a fixed pattern. In level 0, questions 0 and 3 are
            // wrong, giving 3 points; level 1 misses only question 2 and gives 4; level 2 gives 3.
            // The pattern then repeats, so 20 levels of five questions score 67.
            const bool answer_right = (level + question) % 3 != 0;
            expected_score += answer_right ? 1 : 0;
            answer_with_keys(answer_right ? correct() : wrong());
        }
        if (level + 1 < TOTAL_LEVELS) {
            ASSERT_EQ(state_name(), "level_complete") << "level " << level + 1;
            push_key(SDLK_RETURN);
            frame();
            // The rest offer only comes up after the first Return has left the summary, so these
            // levels need a second Return before the next question.
            if ((level + 1) % LEVELS_BETWEEN_RESTS == 0) {
                ASSERT_TRUE(view().level_end.rest_offer) << "a rest after level " << level + 1;
                push_key(SDLK_RETURN);  // going on
                frame();
            }
        }
    }
    EXPECT_EQ(state_name(), "game_complete") << "no end-of-level screen after the last level";
    EXPECT_EQ(view().total_trials, 100);
    EXPECT_EQ(view().total_score, expected_score);
    const auto lines = rows();
    ASSERT_EQ(lines.size(), 1u);
    const auto fields = csv_fields(lines[0]);
    EXPECT_EQ(fields[1], "completed");
    EXPECT_EQ(fields[7], std::to_string(expected_score));
    EXPECT_EQ(fields[8], std::to_string(100 - expected_score));

    push_quit();
    frame();
    apply(Command::quit());
    EXPECT_EQ(rows().size(), 1u) << "closing after the completed row writes nothing";

    push_key(SDLK_SPACE);
    frame();
    EXPECT_EQ(state_name(), "game_complete") << "the close request ended the batch";
}

TEST_F(GameTest, GameCompleteReturnsToTheMenu) {
    // Levels count from zero here, so this is the last one, and a single level of answers reaches
    // the final screen.
    levels->start_at = TOTAL_LEVELS - 1;
    apply(Command::start());
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        answer_with_keys(correct());
    }
    ASSERT_EQ(state_name(), "game_complete");
    push_key(SDLK_SPACE);
    frame();
    EXPECT_EQ(state_name(), "menu");
}

TEST_F(GameTest, AnUnwritableLogNeverEndsTheGameAndTheRowLandsOnceItCan) {
    // The log folder cannot be made: a plain file stands where it should be.
    const auto blocker = log_dir / "blocked";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // logger tries to make a folder beneath it.
    std::ofstream(blocker) << "x";
    game->use_session_log(
        std::make_unique<relko::SessionLogger>(game->SESSION_NAME(), blocker / "logs"));
    push_key(SDLK_SPACE);
    frame();
    ASSERT_EQ(state_name(), "playing");
    answer_with_keys(correct());
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(state_name(), "menu");
    // The row of the stopped game is kept in memory, as it could not be written.
    EXPECT_TRUE(game->session_log().has_unwritten_rows());

    push_key(SDLK_SPACE);  // a new game, still without a log folder
    frame();
    answer_with_keys(wrong());
    push_quit();
    EXPECT_FALSE(frame());

    // The file has to go before the flush, or the folder still could not be made and both rows
    // would stay unwritten.
    std::filesystem::remove(blocker);  // writing works again
    game->session_log().flush();
    const auto lines = csv_rows(game->session_log().log_file());
    ASSERT_EQ(lines.size(), 2u);
    // Rows land in the order the games were played: the first game had one right answer, the
    // second one wrong answer.
    EXPECT_EQ(csv_fields(lines[0])[7], "1");
    EXPECT_EQ(csv_fields(lines[1])[8], "1");
    EXPECT_FALSE(game->session_log().has_unwritten_rows());
    game->session_log().flush();
    EXPECT_EQ(csv_rows(game->session_log().log_file()).size(), 2u) << "never twice";
}

// ---- timing ---------------------------------------------------------------

TEST_F(GameTest, ToastShowsForSeventyOneFramesAndTheNextQuestionComesInTheSeventySecond) {
    // Frames drawn with the toast on them.
    int toasts = 0;
    // Hides the fixture's frame() within this test so that each call also counts a toast. The
    // inner call needs the GameTest:: prefix to reach the fixture's version.
    const auto frame = [&] {
        const bool keep = GameTest::frame();
        toasts += game->scene().toast.empty() ? 0 : 1;
        return keep;
    };
    // Redefined as well, because the fixture's own frames() would not go through the counting
    // lambda above.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    };
    game->painter().set_skip_unchanged(false);  // counts the toast in every frame, shown or drawn
    push_key(SDLK_SPACE);
    frame();
    // The focus starts on option 0, so as many Downs as the right option's index reach it.
    for (int i = 0; i < correct(); ++i) {
        push_key(SDLK_DOWN);
    }
    push_key(SDLK_SPACE);  // a right answer: a wrong one's count waits for the player
    frame();               // frame N: the answer, timer 71 after update, toast drawn
    EXPECT_EQ(view().feedback_timer, FEEDBACK_DURATION - 1);
    // With a duration of 72, the answer's frame leaves 71 and these 70 frames leave 1, so 1 + 70 =
    // 71 toasts were seen and the next frame ends the feedback.
    frames(FEEDBACK_DURATION - 2);  // frames N+1 .. N+70
    EXPECT_EQ(toasts, FEEDBACK_DURATION - 1);
    EXPECT_EQ(state_name(), "feedback");
    frame();  // N+71 advances and draws the next question without a toast
    EXPECT_EQ(state_name(), "playing");
    EXPECT_EQ(toasts, FEEDBACK_DURATION - 1);
    EXPECT_EQ(view().level_info().question, 2);
    EXPECT_EQ(view().focus, 0);
}

TEST_F(GameTest, BrowserBuildShowsTheToastForSixtyFrames) {
    game->set_page_build(true);
    apply(Command::start());
    apply(Command::press(0));
    // Read straight after the command with no frame in between, so nothing has been counted down
    // yet.
    EXPECT_EQ(view().feedback_timer, FPS);
}

// ---- fitted text ------------------------------------------------------------

TEST_F(GameTest, FittedTextSizes) {
    struct Case {
        ScreenSize screen;
        std::string text;
        int expected;
    };
    const std::string long_text = [] {
        std::string text;
        for (int i = 0; i < 60; ++i) {
            text += "만원 오천원 천원 ";
        }
        return text;
    }();
    // The short question keeps the size it starts with. Stepping down by two, the long text goes
    // from 49 past 31 to 29, the first size under the floor, and that is returned although the
    // text still does not fit.
    const std::vector<Case> cases = {
        {{1440, 900}, "20,600원을 만들려면?", 49},
        {{1440, 900}, long_text, 29},  // fits nowhere: one below the floor of 30
        {{1100, 740}, "20,600원을 만들려면?", 40},
        {{1100, 740}, long_text, 24},
    };
    for (const auto& c : cases) {
        // Layout and fonts depend on the screen size, so each case builds its own game, with its
        // log sent to the test's folder before a session starts.
        Game sized(c.screen);
        sized.use_session_log(std::make_unique<relko::SessionLogger>("fitted_test", log_dir));
        sized.app().apply(Command::start());
        EXPECT_EQ(fitted_text_size(sized.app().layout(), sized.app().view().layout.prompt, c.text,
                                   sized.measures()),
                  c.expected)
            << c.screen.height << " " << c.text.size();
    }
}

TEST_F(GameTest, FittedTextShrinksUntilItFits) {
    apply(Command::start());
    std::string text = "오만원 1장, 만원 2장, 오천원 1장, 천원 3장, 오백원 1개";
    // The right side is built from the old text before it is appended, so the result is three
    // copies on three lines.
    text += "\n" + text + "\n" + text;
    const int size =
        fitted_text_size(game->app().layout(), view().layout.prompt, text, game->measures());
    EXPECT_LT(size, game->app().layout().fonts.medium);
    const relko::Font& font = game->fonts().font(size);
    const auto lines = relko::wrap_text(text, font, view().layout.prompt.w);
    // Lines are 8 pixels apart with no gap after the last, hence the final - 8. Three lines with a
    // skip of 40 would take 3 * 48 - 8 = 136 pixels.
    EXPECT_LE(static_cast<int>(lines.size()) * (font.line_skip() + 8) - 8, view().layout.prompt.h);
    // One step larger must overflow the box; otherwise the chosen size would be smaller than
    // needed.
    const relko::Font& larger = game->fonts().font(size + 2);
    const auto larger_lines = relko::wrap_text(text, larger, view().layout.prompt.w);
    EXPECT_GT(static_cast<int>(larger_lines.size()) * (larger.line_skip() + 8) - 8,
              view().layout.prompt.h);
}

// ---- drawing ------------------------------------------------------------------

Uint32 pixel(SDL_Surface* surface, int x, int y) {
    // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels rather than the
    // width. This holds only for surfaces with 4 bytes per pixel.
    return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
}

relko::Color rgb(SDL_Surface* surface, int x, int y) {
    Uint8 r, g, b;
    // Goes through the surface's own format, so the order of its colour channels does not matter.
    SDL_GetRGB(pixel(surface, x, y), surface->format, &r, &g, &b);
    return relko::Color{r, g, b};
}

TEST_F(GameTest, PlayScreenShowsBoardOptionsAndFocusRing) {
    push_key(SDLK_SPACE);
    frame();
    // The options start at x 160. The ring begins 6 pixels further out and covers 154 to 157, so
    // 155 is ring, 158 is background again and 161 is the button's border.
    SDL_Surface* s = game->frame_surface();
    EXPECT_EQ(rgb(s, 161, 216), COLORS.PANEL_BORDER) << "board border, left edge";
    EXPECT_EQ(rgb(s, 720, 131), COLORS.PANEL_BORDER) << "board border, top edge";
    EXPECT_EQ(rgb(s, 155, 385), COLORS.ACCENT) << "focus ring 6 px outside option 0, 4 px wide";
    EXPECT_EQ(rgb(s, 158, 385), COLORS.BACKGROUND) << "inside the ring, outside the option";
    EXPECT_EQ(rgb(s, 155, 524), COLORS.BACKGROUND) << "no ring around option 1";
    EXPECT_EQ(rgb(s, 161, 524), COLORS.PANEL_BORDER) << "option 1 button border";
}

TEST_F(GameTest, CountingQuestionDrawsNoQuestionText) {
    game->set_page_build(true);
    apply(Command::start());
    game->draw();
    const auto blocks = page_text_boxes(game->scene());
    ASSERT_EQ(blocks.size(), 4u) << "only the four option texts";
    EXPECT_EQ(blocks[0].text, trial().options[0]);
    EXPECT_EQ((Rect{blocks[0].x, blocks[0].y, blocks[0].w, blocks[0].h}), view().layout.options[0]);
    // Compared as an ordered list, so the order of the entries matters, and so does each value's
    // type: whole numbers are long long, lineHeight is a double.
    const std::vector<std::pair<std::string, StyleValue>> style = {
        {"fontSize", 49LL}, {"fontWeight", 800LL}, {"color", std::string("#30323e")},
        {"paddingX", 14LL}, {"paddingY", 8LL},     {"lineHeight", 1.15}};
    EXPECT_EQ(blocks[0].style, style);
}

TEST_F(GameTest, ContentBlocksSkipEmptyText) {
    game->set_page_build(true);
    // Set before the start command, which brings up the first question.
    levels->first_question = Trial("", "1", {"1", "", "3", "4"});
    apply(Command::start());
    game->draw();
    const auto blocks = page_text_boxes(game->scene());
    ASSERT_EQ(blocks.size(), 3u) << "no block for the empty question and the empty option";
    // The blocks left are 1, 3 and 4, so index 1 now holds the third option.
    EXPECT_EQ(blocks[1].text, "3");
    // Entry 2 of the style list is the colour; std::get throws if it does not hold a string.
    EXPECT_EQ(std::get<std::string>(blocks[1].style[2].second), "#30323e");
}

}  // namespace
}  // namespace boramnip::testing

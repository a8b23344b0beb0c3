// The teaching screens on the desktop, through the real game on SDL's dummy
// driver: after a wrong answer the board shows the count (groups, subtotals,
// the total), the chosen and the right option are marked, a kind heading
// stands where the tip was, and "다음" (a press on it, Space or a tap) goes
// on, never a timer; "도움" (its button or H) shows its three steps; a
// question asked again says it is practice; "읽어 주기" (its button or S)
// reads the question and an answer stops it. Set BORAMNIP_TEACHING_SHOTS to
// a folder to keep the frames as BMP files.
#include "content/language.h"
#include "content/levels.h"
#include "content/money_count.h"
#include "fake_speech.h"
#include "game_fixture.h"
#include "question_settle.h"
#include "worst_boards.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;

// A make-amount question for 21,000 whose money and second option are the same pieces: 10,000 +
// 10,000 + 1,000. The walk-through, help and introduction tests share it, so a change to its texts
// or pieces shows in the expected lines of all three.
Trial make_amount() {
    Trial trial("21,000원을 만들려면?", "만원 2장, 천원 1장",
                {"만원 1장, 천원 1장", "만원 2장, 천원 1장", "만원 2장, 오백원 2개",
                 "오천원 3장, 천원 1장"});
    trial.task = QuestionTask::MakeAmount;
    trial.money = {10000, 10000, 1000};
    // Runs parallel to the option texts above, one list of pieces for each. The totals are 11,000,
    // 21,000, 21,000 and 16,000, and help's second step is expected to tag the options with just
    // these sums.
    trial.option_money = {
        {10000, 1000}, {10000, 10000, 1000}, {10000, 10000, 500, 500}, {5000, 5000, 5000, 1000}};
    return trial;
}

// One question with the exact words its count must put on the board. A make-amount case starts
// with two sentences, the amount asked for and what the chosen money comes to; then come the
// groups from the largest kind down, and the total last.
struct CountCase {
    const char* name;
    Trial trial;
    std::vector<std::string> lines;  // the count's lines on the board, in order
};

// Builds the list afresh on each call, so a test may change or move its copy freely. Several tests
// take front() and spell out its groups, so the mixed notes and coins must stay first. In the
// six-kind case the subtotals 50,000 + 10,000 + 5,000 + 1,000 + 500 + 100 give the total line's
// 66,600.
std::vector<CountCase> count_cases() {
    return {
        {"notes and coins mixed",
         counting({10000, 10000, 1000, 500, 500, 500},
                  {"23,500원", "22,500원", "13,500원", "21,500원"}, "23,500원"),
         {"만원 2장 20,000원", "천원 1장 1,000원", "오백원 3개 1,500원", "모두 22,500원"}},
        {"one piece",
         counting({5000}, {"500원", "5,000원", "50,000원", "1,000원"}, "5,000원"),
         {"오천원 1장 5,000원", "모두 5,000원"}},
        {"a make-amount question",
         make_amount(),
         {"만들 금액은 21,000원입니다.", "고르신 돈은 모두 11,000원입니다.", "만원 2장 20,000원",
          "천원 1장 1,000원", "모두 21,000원"}},
        {"six kinds",
         widest_count(),
         {"오만원 1장 50,000원", "만원 1장 10,000원", "오천원 1장 5,000원", "천원 1장 1,000원",
          "오백원 1개 500원", "백원 1개 100원", "모두 66,600원"}},
        {"a make-amount question of four kinds, the chosen money the most",
         widest_make_amount(),
         {"만들 금액은 55,550원입니다.", "고르신 돈은 모두 200,000원입니다.", "오만원 1장 50,000원",
          "오천원 1장 5,000원", "오백원 1개 500원", "오십원 1개 50원", "모두 55,550원"}},
    };
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x =
// 100 and another starting at x = 100 pass as clear of each other.
bool overlap(const relko::Rect& a, const relko::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Drives the whole game as a player would, by pushed clicks and keys, and reads the result back
// from the scene it built. Scene contents change with a frame, so the helpers that push input run
// one before a test looks.
class TeachingScreensTest : public GameTest {
  protected:
    // The question is put in the level source before the start command, which is what brings it
    // up. The default size is landscape; tests of other layouts pass their own.
    void start_with(Trial trial, ScreenSize size = {1440, 900}) {
        levels->first_question = std::move(trial);
        // A window of the stage's own size: drawn, and pressed, one to one.
        SDL_SetWindowSize(game->window().sdl_window(), size.width, size.height);
        frame();
        // Stops here if the layout did not take the window's size, since clicks aimed at scene
        // coordinates would then miss. A failed ASSERT leaves this helper only, not the test that
        // called it.
        ASSERT_EQ(game->app().layout().screen, size);
        apply(Command::start());
        frame();
    }
    // Dereferences the scene's board without a check, so call it only while a question or its
    // walk-through is up. The level-end and menu tests read the scene's choices and farewell
    // instead.
    const BoardScene& board() const { return *game->scene().board; }
    // Gathers text boxes in the board's order and passes over pictures. A count that shows its
    // money as pictures therefore gives fewer texts, which the walk-through test uses to tell the
    // two forms apart.
    std::vector<std::string> board_texts() const {
        std::vector<std::string> out;
        for (const BoardItem& item : board().items) {
            if (const auto* box = std::get_if<TextBox>(&item)) {
                out.push_back(box->text);
            }
        }
        return out;
    }
    // Finds a button by what it does rather than by its words, which can change, as the read-aloud
    // button's do. It returns null when the board offers no such command, so callers assert before
    // they use it.
    const ButtonPlace* button(Command::Kind kind) const {
        for (const ButtonPlace& b : board().buttons) {
            if (b.command == kind) {
                return &b;
            }
        }
        return nullptr;
    }
    // Presses the middle of the rectangle and runs a frame so that the game handles the event. No
    // scaling is needed because the tests set the window to the stage's size.
    void click(const relko::Rect& rect) {
        push_click(rect.centerx(), rect.centery());
        frame();
    }
    // Does nothing unless the environment variable is set. The folder must already exist, as
    // SDL_SaveBMP does not create it; a failed save marks the test failed but lets it run on.
    void keep(const std::string& name) {
        if (const char* dir = std::getenv("BORAMNIP_TEACHING_SHOTS")) {
            const std::string path = (fs::path(dir) / (name + ".bmp")).string();
            EXPECT_EQ(SDL_SaveBMP(game->frame_surface(), path.c_str()), 0) << SDL_GetError();
        }
    }
};

TEST_F(TeachingScreensTest, AWrongAnswerShowsTheCountMarksTheOptionsAndWaitsForNext) {
    // Landscape, upright and a phone on its side.
    for (const ScreenSize size :
         {ScreenSize{1440, 900}, ScreenSize{900, 1948}, ScreenSize{1200, 560}}) {
        // The loop keeps the temporary list alive while it runs. start_with gets a copy of the
        // trial, so c.trial is still whole for the checks that follow.
        for (CountCase& c : count_cases()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width));
            const int right = c.trial.correct_index;
            // Always a wrong option. For a count it is two places on from the right one, wrapped
            // round: right 3 gives 1. For a make-amount question it is option 0, because the
            // expected second sentence names that option's total, 11,000 in make_amount().
            const int chosen = c.trial.task == QuestionTask::MakeAmount ? 0 : (right + 2) % 4;
            start_with(c.trial, size);
            frames(SAME_PLACE_SETTLE_FRAMES);
            push_click(view().layout.options[chosen].centerx(),
                       view().layout.options[chosen].centery());
            frame();
            ASSERT_EQ(state_name(), "walkthrough");
            const std::string heading(LanguageManager().text(walkthrough_key(c.trial.task)));
            EXPECT_EQ(board().header.center, heading);
            EXPECT_EQ(game->scene().toast, "") << "no tip over the count";
            // Three texts can only be the picture form here: the make-amount cases list five and
            // seven lines when written out in full.
            if (c.trial.task == QuestionTask::MakeAmount && board_texts().size() == 3) {
                // Where the groups' words do not fit, the right money shows
                // as its pieces' pictures in a row, between the sentences
                // and the total.
                EXPECT_EQ(board_texts(),
                          (std::vector<std::string>{c.lines[0], c.lines[1], c.lines.back()}));
                std::vector<std::string> pieces;
                for (const BoardItem& item : board().items) {
                    if (const auto* picture = std::get_if<PicturePlace>(&item)) {
                        pieces.push_back(picture->name);
                    }
                }
                std::vector<std::string> right;
                for (const int value : c.trial.money) {
                    right.emplace_back(money_picture(value));
                }
                // Compares order and repeats too, so 21,000 must show two 10,000 pictures followed
                // by one 1,000 picture.
                EXPECT_EQ(pieces, right);
            } else {
                EXPECT_EQ(board_texts(), c.lines);
            }
            EXPECT_EQ(board().options[right].mark, OptionMark::Right);
            EXPECT_EQ(board().options[right].tag, "맞는 답");
            EXPECT_EQ(board().options[chosen].mark, OptionMark::Chosen);
            EXPECT_EQ(board().options[chosen].tag, "고르신 답");
            for (const OptionPlace& option : board().options) {
                if (!option.tag.empty()) {
                    // Clear of the header bar, a phone on its side too, and
                    // never over the option's words.
                    EXPECT_GT(option.tag_rect.y, game->app().layout().top_bar().bottom())
                        << option.tag;
                    // The limit is the top of one line of medium type centred in the label's
                    // place. With a label at y = 500, 80 high, and type of 40, the tag must end at
                    // 520 or above.
                    EXPECT_LE(option.tag_rect.bottom(),
                              option.label_rect.y +
                                  (option.label_rect.h - game->app().layout().fonts.medium) / 2)
                        << option.tag << " over " << option.text;
                }
            }
            const ButtonPlace* next = button(Command::Kind::Next);
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(next->primary);
            EXPECT_EQ(next->text, "다음");
            ASSERT_NE(button(Command::Kind::ReadAloud), nullptr);
            const relko::Rect screen{0, 0, size.width, size.height};
            for (const ButtonPlace& b : board().buttons) {
                // The right and bottom edges lie one past the last pixel, hence the - 1: a button
                // ending at 1440 on a screen 1440 wide has its last pixel at 1439 and still counts
                // as on it.
                EXPECT_TRUE(screen.contains(b.rect.x, b.rect.y) &&
                            screen.contains(b.rect.right() - 1, b.rect.bottom() - 1))
                    << b.text << " wholly on the screen";
                for (const OptionPlace& option : board().options) {
                    EXPECT_FALSE(overlap(b.rect, option.rect)) << b.text << " over an option";
                }
            }
            for (const BoardItem& item : board().items) {
                if (const auto* box = std::get_if<TextBox>(&item)) {
                    // Checks just the top left corner of the box; the layout test in
                    // test_teaching_fit.cpp checks that the whole rectangle lies inside the board.
                    EXPECT_TRUE(board().board.contains(box->rect.x, box->rect.y)) << box->text;
                    EXPECT_FALSE(overlap(box->rect, next->rect)) << box->text;
                    // Of the three sizes only 900x1948 is taller than wide. Shown on a phone 390
                    // wide, 56 stage pixels come to 56 * 390 / 900, about 24.3 CSS pixels.
                    if (size.width < size.height) {
                        EXPECT_GE(box->size, 56) << "24 CSS px on a phone 390 wide";
                    }
                }
            }
            // The task, the number of lines and the width keep the file names apart, as in
            // walkthrough-count4-1440. The task is needed because a count and a make-amount case
            // both have seven lines.
            keep(std::string("walkthrough-") +
                 (c.trial.task == QuestionTask::MakeAmount ? "make" : "count") +
                 std::to_string(c.lines.size()) + "-" + std::to_string(size.width));

            // No timer: a minute of frames on, it still waits; an option
            // press before it settles, then the press on "다음", goes on.
            frames(60 * FPS);
            EXPECT_EQ(state_name(), "walkthrough");
            click(next->rect);
            EXPECT_EQ(state_name(), "playing");
            EXPECT_EQ(view().level_info().question, 2);
            // Leaves the run, so that the next case can start from its own first question.
            apply(Command::back());
            frame();
        }
    }
}

TEST_F(TeachingScreensTest, HelpShowsItsThreeStepsAndCountsEachInTheRow) {
    // Must be a copy: front() refers into a temporary list that is gone after this statement.
    CountCase c = count_cases().front();
    start_with(c.trial);
    ASSERT_NE(button(Command::Kind::Help), nullptr);
    // Step one by the button: the groups with their counts only.
    click(button(Command::Kind::Help)->rect);
    EXPECT_EQ(board().header.center, "같은 돈끼리 모아 보았습니다.");
    EXPECT_THAT(board_texts(), ::testing::ElementsAre("만원 2장", "천원 1장", "오백원 3개"));
    // Step two by H: the subtotals and the total.
    push_key(SDLK_h);
    frame();
    // Help's second step and the walk-through must show the same lines, so both are checked
    // against one list.
    EXPECT_EQ(board_texts(), c.lines);
    keep("help-totals-1440");
    push_key(SDLK_h);
    frame();
    EXPECT_EQ(board().header.center, "맞는 답에 표시해 두었습니다. 눌러 보세요.");
    EXPECT_EQ(board().options[c.trial.correct_index].mark, OptionMark::Right);
    keep("help-right-1440");
    // A fourth press, past the last step. It must neither move help on nor be counted, which is
    // why the row below still says 3.
    push_key(SDLK_h);
    frame();
    EXPECT_EQ(view().help, HelpStep::RightOption) << "three steps, no more";
    answer_with_keys(c.trial.correct_index);
    apply(Command::back());
    // The row is read after going back, and its fields by position, so a column added before the
    // tenth shifts both indexes below.
    const auto fields = csv_fields(rows().back());
    EXPECT_EQ(fields[9], "3") << "hints_used";
    EXPECT_EQ(fields[7], "1") << "the answer after help counts as right";
}

// On this kind of question help must not lay out the right pieces, as that would be the answer.
// The board keeps its two texts, and the second step puts each option's total in its tag instead.
TEST_F(TeachingScreensTest, HelpOnAMakeAmountQuestionAddsUpEachOption) {
    start_with(make_amount(), {900, 1948});
    apply(Command::help());
    apply(Command::help());
    frame();
    // The game's first make-amount question: introduced in one sentence.
    EXPECT_THAT(board_texts(), ::testing::ElementsAre(LanguageManager().get_text("make_intro"),
                                                      "21,000원을 만들려면?"))
        << "the right pieces stay hidden";
    std::vector<std::string> tags;
    for (const OptionPlace& option : board().options) {
        tags.push_back(option.tag);
    }
    EXPECT_THAT(tags, ::testing::ElementsAre("모두 11,000원", "모두 21,000원", "모두 21,000원",
                                             "모두 16,000원"));
    keep("help-make-900");
}

TEST_F(TeachingScreensTest, TheFirstMakeAmountQuestionSaysItsNewTaskOverTheQuestion) {
    const std::string intro = LanguageManager().get_text("make_intro");
    for (const ScreenSize size :
         {ScreenSize{1440, 900}, ScreenSize{900, 1948}, ScreenSize{1200, 554}}) {
        SCOPED_TRACE(size.width);
        start_with(make_amount(), size);
        // Keeps the boxes themselves, as this test needs their places and type sizes as well as
        // their words.
        std::vector<const TextBox*> boxes;
        for (const BoardItem& item : board().items) {
            if (const auto* box = std::get_if<TextBox>(&item)) {
                boxes.push_back(box);
            }
        }
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0]->text, intro);
        EXPECT_EQ(boxes[1]->text, "21,000원을 만들려면?");
        EXPECT_LE(boxes[0]->rect.bottom(), boxes[1]->rect.y) << "over the question";
        EXPECT_TRUE(board().board.contains(boxes[0]->rect.x, boxes[0]->rect.y));
        // Guards against the introduction squeezing the question: its box must still be at least
        // one type size high.
        EXPECT_GE(boxes[1]->rect.h, boxes[1]->size) << "the question keeps room";
        for (const OptionPlace& option : board().options) {
            EXPECT_FALSE(overlap(boxes[0]->rect, option.rect));
        }
        keep("make-intro-" + std::to_string(size.width));
        // Its count after a wrong answer takes the board: no introduction.
        frames(SAME_PLACE_SETTLE_FRAMES);
        // The option after the right one, wrapped round so that 3 would give 0, and so never the
        // right one itself.
        apply(Command::press((make_amount().correct_index + 1) % 4));
        frame();
        ASSERT_EQ(state_name(), "walkthrough");
        EXPECT_THAT(board_texts(), ::testing::Not(::testing::Contains(intro)));
        apply(Command::back());
    }
}

// Misses the first question, goes on, answers the following one rightly, and expects the missed
// one to come up next as practice.
TEST_F(TeachingScreensTest, AMissedQuestionComesBackSaidToBePractice) {
    start_with(count_cases().front().trial);
    let_question_settle(game->app());
    apply(Command::press(wrong()));
    frames(WALKTHROUGH_SETTLE_FRAMES);
    apply(Command::next());
    let_question_settle(game->app());
    apply(Command::press(correct()));
    // One frame more than the feedback lasts, so that the game has moved on to the next question.
    frames(FEEDBACK_DURATION + 1);
    ASSERT_TRUE(view().practice);
    EXPECT_EQ(board().header.left[1], "다시 보기") << "never 문항 3 / 5";
    EXPECT_EQ(board().header.center, "다시 한 번 볼까요?");
}

TEST_F(TeachingScreensTest, ReadAloudReadsTheQuestionAndAnAnswerStopsIt) {
    auto owned = std::make_unique<FakeSpeech>();
    // The game takes ownership below, so this reference is kept to watch the fake and to change
    // its behaviour while the game uses it.
    FakeSpeech& speech = *owned;
    game->use_speech(std::move(owned));
    start_with(count_cases().front().trial);
    const ButtonPlace* read = button(Command::Kind::ReadAloud);
    ASSERT_NE(read, nullptr);
    click(read->rect);
    ASSERT_EQ(speech.readings.size(), 1u);
    EXPECT_EQ(speech.readings[0], question_speech(trial()));
    push_key(SDLK_s);
    frame();
    EXPECT_EQ(speech.readings.size(), 2u) << "S reads too";
    // Taken after both readings, so that any stop they caused does not pass for the one the answer
    // must make.
    const int stops = speech.stops;
    frames(SAME_PLACE_SETTLE_FRAMES);
    push_click(view().layout.options[0].centerx(), view().layout.options[0].centery());
    frame();
    EXPECT_GT(speech.stops, stops) << "an answer stops the reading";

    // No voice: the button says so, and play goes on.
    speech.after_say = SpeechState::Unavailable;
    // Option 0 may have been right or wrong, and the loop copes with both: a walk-through waits
    // for its next command, while feedback needs nothing but frames. It ends once a question is
    // ready for an answer.
    while (state_name() != "playing" || !view().answering()) {
        if (state_name() == "walkthrough") {
            frames(WALKTHROUGH_SETTLE_FRAMES);
            apply(Command::next());
        }
        frame();
    }
    push_key(SDLK_s);
    frame();
    frame();
    EXPECT_EQ(button(Command::Kind::ReadAloud)->text, SPEECH_UNAVAILABLE_TEXT);
    keep("no-voice-1440");
    answer_with_keys(correct());
    EXPECT_EQ(button(Command::Kind::ReadAloud)->text, "읽어 주기") << "shown once, where asked";
}

TEST_F(TeachingScreensTest, ALevelsEndOffersItsChoicesAsButtonsInTheCoresOrder) {
    // Upright and landscape place the buttons differently, so the words, the order and the presses
    // are checked in both.
    for (const ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{900, 1948}}) {
        SCOPED_TRACE(size.width);
        SDL_SetWindowSize(game->window().sdl_window(), size.width, size.height);
        frame();
        // A poor level: the level again first, in a kind sentence.
        play_level({false, false, true, false, false});
        frame();
        ASSERT_EQ(state_name(), "level_complete");
        const auto& choices = game->scene().choices;
        ASSERT_EQ(choices.size(), 3u);
        EXPECT_EQ(choices[0].text, "이 단계 다시 하기");
        EXPECT_EQ(choices[0].command, Command::Kind::Repeat);
        EXPECT_EQ(choices[1].text, "다음 단계");
        EXPECT_EQ(choices[2].text, "메인으로");
        EXPECT_EQ(choices[2].command, Command::Kind::Menu);
        EXPECT_EQ(game->scene().level_end_line, LanguageManager().text("level_end_low"));
        keep("repeat-offer-" + std::to_string(size.width));
        // The second button is pressed: on to the next level, not the first choice.
        click(choices[1].rect);
        EXPECT_EQ(state_name(), "playing");
        EXPECT_EQ(view().level_index(), 1);
        apply(Command::back());

        // After the fourth level the rest offer, with its own two choices.
        levels->start_at = 3;
        play_level({true, true, true, true, true});
        // Going on from this level's end brings up the rest offer instead of a question.
        apply(Command::next());
        frame();
        ASSERT_TRUE(view().level_end.rest_offer);
        const auto& rest = game->scene().choices;
        ASSERT_EQ(rest.size(), 2u);
        EXPECT_EQ(rest[0].text, "계속하기");
        EXPECT_EQ(rest[1].text, "쉬어 가기");
        // Compares just the opening, as other words may follow it in the same line.
        EXPECT_THAT(game->scene().level_end_line, ::testing::StartsWith("잠시 쉬어 갈까요?"));
        keep("rest-offer-" + std::to_string(size.width));
        click(rest[1].rect);
        EXPECT_EQ(state_name(), "menu");
        EXPECT_EQ(view().kept_level, 4) << "the place kept";
    }
}

TEST_F(TeachingScreensTest, ALevelsEndLeadsBackToTheMenuByItsThirdButtonWithTheDaysLine) {
    for (const ScreenSize size :
         {ScreenSize{1440, 900}, ScreenSize{900, 1948}, ScreenSize{1200, 554}}) {
        SCOPED_TRACE(size.width);
        SDL_SetWindowSize(game->window().sdl_window(), size.width, size.height);
        frame();
        play_level({false, true, false, false, false});
        frame();
        ASSERT_EQ(state_name(), "level_complete");
        const auto& choices = game->scene().choices;
        ASSERT_EQ(choices.size(), 3u);
        const relko::Rect screen{0, 0, size.width, size.height};
        // Checks each button against those before it, so the three choices make three pairs and
        // none is compared with itself.
        for (std::size_t i = 0; i < choices.size(); ++i) {
            EXPECT_TRUE(screen.contains(choices[i].rect.x, choices[i].rect.y) &&
                        screen.contains(choices[i].rect.right() - 1, choices[i].rect.bottom() - 1))
                << choices[i].text << " on the screen";
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(choices[i].rect, choices[j].rect)) << i << " and " << j;
            }
        }
        keep("level-end-menu-" + std::to_string(size.width));
        click(choices[2].rect);
        ASSERT_EQ(state_name(), "menu");
        // The expected sentence is made from the day's running counts, so it holds at every size
        // without fixed numbers.
        EXPECT_EQ(game->scene().farewell,
                  day_summary_text(view().today.questions, view().today.right));
        // Also makes sure the line is really there, since the comparison above would hold if both
        // sides were empty.
        EXPECT_THAT(game->scene().farewell, ::testing::StartsWith("오늘 "));
        keep("menu-farewell-" + std::to_string(size.width));
    }
}

}  // namespace
}  // namespace boramnip::testing

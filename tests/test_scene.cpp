// The frame's scene alone, with no media library: made from the core's view
// with measures of fixed, known sizes, and remade in place frame after frame.
#include "content/levels.h"
#include "core/play_core.h"
#include "fixed_measures.h"
#include "frame/level_end_screen.h"
#include "frame/scene.h"
#include "question_settle.h"
#include "scripted_level_source.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using relko::Rect;

Trial counting(std::vector<std::string> pictures) {
    return Trial("", "2", {"1", "2", "3", "4"}, std::move(pictures));
}

class SceneTest : public ::testing::Test {
  protected:
    void play(std::vector<Trial> trials, ScreenSize screen = {1440, 900},
              std::optional<std::vector<StudyScreen>> study = std::nullopt) {
        core.emplace(std::make_unique<ScriptedLevelSource>(
                         std::vector<ScriptedLevel>{{std::move(trials), std::move(study)}}),
                     rows, layout_for_screen(screen), 2, 3, "ko");
        core->apply(Command::start());
    }
    // A frame's scene from a builder of its own.
    Scene scene() {
        SceneBuilder fresh;
        return fresh.build(core->view(), core->layout(), texts, measures, {}, TextsShown::OnCanvas);
    }
    const Scene& remade(SceneBuilder& builder) {
        return builder.build(core->view(), core->layout(), texts, measures, {},
                             TextsShown::OnCanvas);
    }
    const BoardScene& board() {
        kept = scene();
        return *kept.board;
    }

    NoRows rows;
    LanguageManager texts;
    FixedMeasures measures;
    std::optional<PlayCore> core;
    Scene kept;
};

std::vector<PicturePlace> pictures_of(const BoardScene& board) {
    std::vector<PicturePlace> pictures;
    for (const BoardItem& item : board.items) {
        if (const auto* picture = std::get_if<PicturePlace>(&item)) {
            pictures.push_back(*picture);
        }
    }
    return pictures;
}

TEST_F(SceneTest, PicturesThatCannotShowAreLeftOutAndTheRestCloseUpCentred) {
    play({counting({"note_a", "lost", "coin_b"})});
    const BoardScene& b = board();
    const auto pictures = pictures_of(b);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].name, "note_a");
    EXPECT_EQ(pictures[1].name, "coin_b");
    // Both fitted into the same square, 12 apart, the pair centred on the board.
    EXPECT_EQ(pictures[0].fit, pictures[1].fit);
    EXPECT_EQ(pictures[1].rect.x, pictures[0].rect.right() + 12);
    EXPECT_NEAR(pictures[0].rect.x - b.board.x, b.board.right() - pictures[1].rect.right(), 1);
    EXPECT_NEAR(pictures[0].rect.centery(), b.board.centery(), 1);
    EXPECT_EQ(b.options.size(), 4u);
    EXPECT_EQ(b.options[1].text, "2");
    EXPECT_EQ(b.focus, 0);
    EXPECT_THAT(b.header.left, ::testing::ElementsAre("단계 1", "문항 1 / 1"));
}

TEST_F(SceneTest, TheQuestionTextShrinksUntilItFitsItsBox) {
    const std::string long_text(400, 'x');
    play({Trial("짧은 질문", "1", {"1", "2", "3", "4"}),
          Trial(long_text, "1", {"1", "2", "3", "4"})});
    const Layout layout = core->layout();
    const auto text_of = [](const BoardScene& b) { return std::get<TextBox>(b.items.at(0)); };
    EXPECT_EQ(text_of(board()).size, layout.fonts.medium);

    let_question_settle(*core);
    core->apply(Command::press(0));
    for (int i = 0; i < 3; ++i) {
        core->tick();
    }
    const TextBox fitted = text_of(board());
    ASSERT_EQ(fitted.text, long_text);
    EXPECT_LT(fitted.size, layout.fonts.medium);
    const Rect box = core->view().layout.prompt;
    const auto height = [&](int size) {
        return measures.wrapped_lines(long_text, size, box.w) * (measures.line_skip(size) + 8) - 8;
    };
    EXPECT_LE(height(fitted.size), box.h);
    EXPECT_GT(height(fitted.size + 2), box.h) << "the largest size that fits";
}

TEST_F(SceneTest, ThePageGetsTheBoardTextsThenTheOptionLabels) {
    Trial asked("질문", "1", {"1", "", "3", "4"});
    asked.study_text = "공부";
    play({asked});
    auto blocks = page_text_boxes(scene());
    ASSERT_EQ(blocks.size(), 3u) << "question, study text, hint: no options under the panel";
    EXPECT_EQ(blocks[0].text, "질문");
    EXPECT_EQ(blocks[1].text, "공부");
    core->apply(Command::confirm());
    blocks = page_text_boxes(scene());
    ASSERT_EQ(blocks.size(), 4u) << "the question and the three options with a label";
    EXPECT_EQ(blocks[1].text, "1");
    EXPECT_EQ(blocks[2].text, "3");
}

// A scene remade in the room of the last one must equal a fresh one, on
// every screen, whatever came before.
TEST_F(SceneTest, ARemadeSceneEqualsAFreshOneFromScreenToScreen) {
    Trial pictured("", "1", {"1", "2", "3", "4"});
    pictured.option_images = {"coin_1", "lost", "note_3"};
    Trial single("", "1", {"1", "2", "3", "4"});
    single.image = "lost";  // stands in with its prompt
    single.prompt = "그림 대신";
    for (const ScreenSize screen : {ScreenSize{1440, 900}, ScreenSize{900, 1600}}) {
        play({counting({"note_a", "coin_b", "note_c", "coin_d", "note_e", "coin_f"}), pictured,
              single, counting({"coin_x"}),
              Trial("긴 " + std::string(300, 'y'), "1", {"1", "2", "3", "4"})},
             screen, std::vector<StudyScreen>{{"제목", "note_s", {"줄 1", "줄 2"}}});
        SceneBuilder builder;
        for (int step = 0; step < 40 && core->view().state != PlayState::GameComplete; ++step) {
            SCOPED_TRACE(::testing::Message() << screen.height << " step " << step);
            EXPECT_EQ(remade(builder), scene());
            if (core->view().state == PlayState::Feedback) {
                core->tick();
            } else if (core->view().state == PlayState::Walkthrough &&
                       !core->view().walkthrough_waits()) {
                while (!core->view().walkthrough_waits()) {
                    core->tick();
                }
            } else if (!core->apply(Command::confirm())) {
                let_question_settle(*core);
                core->apply(Command::press(1));
            }
        }
        ASSERT_EQ(core->view().state, PlayState::GameComplete);
        EXPECT_EQ(remade(builder), scene());
        EXPECT_FALSE(builder.scene().board.has_value());
        EXPECT_TRUE(builder.scene().dialog.has_value());
        core->apply(Command::confirm());  // the menu, then a new game's study screen
        EXPECT_EQ(remade(builder), scene());
        core->apply(Command::confirm());
        EXPECT_EQ(remade(builder), scene());
        EXPECT_TRUE(builder.scene().board->study_screen);
    }
}

// Measures whose money pictures show: a bill twice as wide as high, a coin
// round (the fixed measures' "note" and "coin").
// Its texts measured as a person sees them: a Hangul syllable the type size
// wide, any other character half.
class MoneyMeasures : public FixedMeasures {
  public:
    int text_width(std::string_view text, int size) override {
        int width = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                width += size / 2;
            } else if ((byte & 0xC0) != 0x80) {
                width += size;
            }
        }
        return width;
    }
    std::optional<ScreenSize> picture_size(const std::string& name, int fit) override {
        return FixedMeasures::picture_size(name.starts_with("bill") ? "note" : name, fit);
    }
};

Trial make_amount(std::vector<std::vector<int>> option_money) {
    Trial trial("21,000원을 만들려면?", "만원 2장, 천원 1장",
                {"만원 1장, 천원 1장", "만원 2장, 천원 1장", "만원 2장, 오백원 2개", "백원 30개"});
    trial.task = QuestionTask::MakeAmount;
    trial.money = {10000, 10000, 1000};
    trial.option_money = std::move(option_money);
    return trial;
}

TEST_F(SceneTest, MakeAmountOptionsShowTheirPiecesAsSmallPicturesUprightAndShortWide) {
    const std::vector<std::vector<int>> money = {
        {10000, 1000}, {10000, 10000, 1000}, {500, 10000, 10000, 500}, std::vector<int>(30, 100)};
    MoneyMeasures money_measures;
    struct Case {
        ScreenSize screen;
        bool pictures;
    };
    for (const Case c :
         {Case{{1440, 900}, false}, Case{{900, 1948}, true}, Case{{1200, 554}, true}}) {
        SCOPED_TRACE(c.screen.width);
        play({make_amount(money)}, c.screen);
        SceneBuilder builder;
        const Scene& made = builder.build(core->view(), core->layout(), texts, money_measures, {},
                                          TextsShown::OnPage);
        const auto& options = made.board->options;
        ASSERT_EQ(options.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const OptionPlace& option = options[i];
            EXPECT_FALSE(option.text.empty()) << "the words stay";
            if (!c.pictures) {
                EXPECT_TRUE(option.pieces.empty()) << "a landscape option has its words only";
                EXPECT_EQ(option.label_rect, option.rect);
                continue;
            }
            ASSERT_EQ(option.pieces.size(), money[i].size()) << "one picture a piece";
            int last_value = 1 << 30;
            for (std::size_t k = 0; k < option.pieces.size(); ++k) {
                const PicturePlace& piece = option.pieces[k];
                const int value = *money_value_of_picture(piece.name);
                EXPECT_LE(value, last_value) << "largest first";
                last_value = value;
                EXPECT_TRUE(option.rect.contains(piece.rect.x, piece.rect.y) &&
                            option.rect.contains(piece.rect.right() - 1, piece.rect.bottom() - 1));
                EXPECT_GE(piece.rect.y, option.label_rect.bottom()) << "under the words";
                EXPECT_GE(std::max(piece.rect.w, piece.rect.h), kSmallestPiecePicture);
                if (k > 0) {
                    EXPECT_GT(piece.rect.x, option.pieces[k - 1].rect.right()) << "in a row";
                }
            }
            EXPECT_GE(option.label_rect.y, option.rect.y);
            EXPECT_GE(option.label_rect.h, money_measures.line_skip(made.layout.fonts.medium));
        }
        EXPECT_TRUE(options[3].pieces.empty()) << "thirty coins have no room: the words alone";
        // The page puts the words where the canvas does, over the pictures.
        std::vector<Rect> label_boxes;
        for (const ContentBlock& block : page_text_boxes(made)) {
            label_boxes.push_back(Rect{block.x, block.y, block.w, block.h});
        }
        for (const OptionPlace& option : options) {
            EXPECT_THAT(label_boxes, ::testing::Contains(option.label_rect));
        }
        // Remade in its own room, the same.
        const Scene copy = made;
        EXPECT_EQ(builder.build(core->view(), core->layout(), texts, money_measures, {},
                                TextsShown::OnPage),
                  copy);
    }
}

// The page's dialog at a level's end: after a poor level the level again,
// the next level, and "메인으로" third; after a good one "메인으로" second as
// ever; the rest offer's "쉬어 가기" is its way out.
// The money measures, counting how often texts are wrapped: what laying out
// a count costs.
class CountedMeasures : public MoneyMeasures {
  public:
    int wrapped_lines(const std::string& text, int size, int width) override {
        ++wraps;
        return MoneyMeasures::wrapped_lines(text, size, width);
    }
    int wraps = 0;
};

// While a question waits, the count a wrong answer shows is laid out ahead;
// the answer's frame then shows exactly the count a builder that never saw
// the question lays out at the answer, upright, landscape and short wide,
// for each wrong choice of a make-amount question (whose count names what
// was chosen), and after the screen turned or was resized in between: at
// once (laid out anew at the answer) or after waiting again; and under the
// question whether to stop, which gives the count the buttons' room.
TEST_F(SceneTest, ACountLaidOutWhileTheQuestionWaitsIsTheOneTheAnswerWouldLayOut) {
    Trial many("모두 얼마일까요?", "77,260원", {"77,260원", "76,260원", "87,260원", "77,160원"},
               {"bill_50000.png", "bill_10000.png", "bill_10000.png", "bill_5000.png",
                "bill_1000.png", "coin_100.png", "coin_100.png", "coin_50.png", "coin_10.png"});
    many.task = QuestionTask::CountMoney;
    many.money = {50000, 10000, 10000, 5000, 1000, 100, 100, 50, 10};
    const Trial make = make_amount(
        {{10000, 1000}, {10000, 10000, 1000}, {500, 10000, 10000, 500}, std::vector<int>(30, 100)});
    enum class Between { Nothing, ResizedAtOnce, ResizedAndWaited };
    const ScreenSize upright{900, 1948};
    const ScreenSize landscape{1440, 900};
    const ScreenSize short_wide{1200, 555};
    struct Case {
        const char* name;
        ScreenSize screen;
        Between between;
        ScreenSize then;
    };
    const std::vector<Case> cases = {
        {"upright", upright, Between::Nothing, upright},
        {"landscape", landscape, Between::Nothing, landscape},
        {"short wide", short_wide, Between::Nothing, short_wide},
        {"turned, answered at once", upright, Between::ResizedAtOnce, short_wide},
        {"turned, then waited", short_wide, Between::ResizedAndWaited, upright},
        {"resized, answered at once", landscape, Between::ResizedAtOnce, ScreenSize{1100, 900}},
    };
    CountedMeasures counted;
    for (const Case& c : cases) {
        for (const Trial* trial : std::vector<const Trial*>{&many, &make}) {
            for (int chosen = 0; chosen < 4; ++chosen) {
                if (chosen == trial->correct_index) {
                    continue;
                }
                SCOPED_TRACE(::testing::Message()
                             << c.name << ", " << trial->prompt << ", chosen " << chosen);
                play({*trial}, c.screen);
                SceneBuilder ahead;
                const auto frame = [&] {
                    return ahead.build(core->view(), core->layout(), texts, counted, {},
                                       TextsShown::OnPage);
                };
                for (int i = 0; i < 4; ++i) {
                    frame();
                }
                if (c.between != Between::Nothing) {
                    core->set_layout(layout_for_screen(c.then));
                    for (int i = 0; c.between == Between::ResizedAndWaited && i < 4; ++i) {
                        frame();
                    }
                }
                let_question_settle(*core);
                ASSERT_TRUE(core->apply(Command::press(chosen)));
                ASSERT_EQ(core->view().state, PlayState::Walkthrough);
                counted.wraps = 0;
                const Scene answered = frame();
                const int wraps_answered = counted.wraps;
                counted.wraps = 0;
                SceneBuilder fresh;
                const Scene& laid_at_answer = fresh.build(core->view(), core->layout(), texts,
                                                          counted, {}, TextsShown::OnPage);
                EXPECT_EQ(answered, laid_at_answer);
                ASSERT_TRUE(answered.board.has_value());
                EXPECT_GT(answered.board->items.size(), 4u) << "the count's lines show";
                if (c.between != Between::ResizedAtOnce) {
                    EXPECT_LT(wraps_answered, counted.wraps)
                        << "the answer's frame read the count back";
                }
                // "그만하기" asks first: the board under its question has no
                // buttons, and the count takes their room.
                ASSERT_TRUE(core->apply(Command::menu()));
                ASSERT_EQ(core->view().state, PlayState::QuitQuestion);
                SceneBuilder asked;
                EXPECT_EQ(frame(), asked.build(core->view(), core->layout(), texts, counted, {},
                                               TextsShown::OnPage));
            }
        }
    }
}

TEST(LevelEndDialogTest, APoorLevelsDialogLeadsToTheMenuByAThirdButton) {
    const Lines score{"이번 단계 점수 1 / 5"};
    struct Case {
        LevelEnd end;
        std::vector<std::string> actions;  // primary, secondary, third
    };
    const Case cases[] = {
        {level_end_for(1, 5), {"repeat", "next", "menu"}},
        {level_end_for(4, 5), {"next", "menu", ""}},
        {rest_offer_after_level(), {"next", "rest", ""}},
    };
    for (const Case& c : cases) {
        for (const PagePointer pointer : {PagePointer::Mouse, PagePointer::Touch}) {
            const ModalRecord record = level_end_dialog(c.end, score, 5, pointer);
            EXPECT_EQ((std::vector<std::string>{record.primaryAction, record.secondaryAction,
                                                record.thirdAction}),
                      c.actions);
            EXPECT_EQ(record.thirdLabel, record.thirdAction.empty() ? "" : "메인으로");
        }
    }
}

// A make-amount option's words break between its pieces, never inside one:
// on the canvas as lines, on the page with each piece's space unbreakable.
TEST(PiecesLabelTest, BreaksBetweenPiecesNeverInsideOne) {
    struct Case {
        const char* text;
        int width;
        const char* label;
        const char* page;
    };
    // FixedMeasures: a byte is half the type size wide; at size 10 a piece
    // like "만원 2장" is 55 wide, and the option's margins take 52. The page's
    // text has U+00A0 inside each piece.
    const Case cases[] = {
        {"만원 2장, 천원 1장", 1000, "만원 2장, 천원 1장", "만원\u00a02장, 천원\u00a01장"},
        {"만원 2장, 천원 1장", 122, "만원 2장,\n천원 1장", "만원\u00a02장, 천원\u00a01장"},
        {"만원 1장, 오백원 2개, 백원 3개", 190, "만원 1장, 오백원 2개,\n백원 3개",
         "만원\u00a01장, 오백원\u00a02개, 백원\u00a03개"},
        {"오천원 3장", 40, "오천원 3장", "오천원\u00a03장"},
    };
    FixedMeasures measures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string label = "room left from the last frame";
        write_pieces_label(c.text, 10, c.width, measures, label);
        EXPECT_EQ(label, c.label);
        const std::string page = page_label(label);
        EXPECT_EQ(page, c.page);
    }
}

}  // namespace
}  // namespace boramnip::testing

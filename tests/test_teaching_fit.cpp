// The teaching screens' worst cases, laid out with measures near the real
// font's: the walk-through of a make-amount question with the most kinds of
// money a level gives and the longest sentence fits its board at every
// layout, clear of the buttons and the options, in large type upright; an
// option's tag never covers its words. What a box holds is checked as the
// page shows it (its padding, its line height), not only as the canvas does.
#include "content/levels.h"
#include "core/play_core.h"
#include "fixed_measures.h"
#include "frame/content_block.h"
#include "frame/scene.h"
#include "question_settle.h"
#include "scripted_level_source.h"
#include "worst_boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using relko::Rect;

// A Hangul syllable one type size wide, a digit 0.65 of it, a space,
// comma or full stop a third (each a little wider than the game font's);
// lines wrap between words, a line a quarter more than the size apart, as
// the page sets them (the font's own is less).
class FontLikeMeasures : public FixedMeasures {
  public:
    int text_width(std::string_view text, int size) override {
        int width = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == ' ' || c == ',' || c == '.') {
                width += size / 3;
            } else if (byte < 0x80) {
                width += size * 13 / 20;
            } else if ((byte & 0xC0) != 0x80) {
                width += size;
            }
        }
        return width;
    }
    void wrap(std::string_view text, int size, int width,
              std::vector<std::string>& lines) override {
        lines.clear();
        std::string line;
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t end = text.find_first_of(" \n", from);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            const std::string_view word = text.substr(from, end - from);
            const std::string longer =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && text_width(longer, size) > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = longer;
            }
            if (end < text.size() && text[end] == '\n') {
                lines.push_back(line);
                line.clear();
            }
            from = end + 1;
        }
        if (!line.empty() || lines.empty()) {
            lines.push_back(line);
        }
    }
    int wrapped_lines(const std::string& text, int size, int width) override {
        std::vector<std::string> lines;
        wrap(text, size, width, lines);
        return static_cast<int>(lines.size());
    }
    int line_skip(int size) override { return size * 5 / 4; }
    std::optional<ScreenSize> picture_size(const std::string& name, int fit) override {
        if (name.starts_with("bill")) {
            return ScreenSize{fit, fit / 2};
        }
        return FixedMeasures::picture_size(name, fit);
    }
};

// The page's box around a text: its side padding, as the page presenter
// sends it.
constexpr int kPagePaddingX = 16;

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

struct Screen {
    const char* name;
    ScreenSize size;
    bool phone_390 = false;  // its count's type at least 24 CSS px
};
// Landscape, a phone upright (390x844), on its side (844x390, 740x360).
const Screen kScreens[] = {{"1440x900", {1440, 900}},
                           {"upright 390x844", {900, 1948}, true},
                           {"upright 375x667", {900, 1600}},
                           {"on its side 844x390", {1200, 554}},
                           {"on its side 740x360", {1200, 584}}};

// The game's options, one to a row.
constexpr int kColumns = 1;

class TeachingFitTest : public ::testing::Test {
  protected:
    void start(Trial trial, ScreenSize screen) {
        core.emplace(std::make_unique<ScriptedLevelSource>(
                         std::vector<ScriptedLevel>{{{std::move(trial)}, std::nullopt}}),
                     rows, layout_for_screen(screen), kColumns, 3, "ko");
        core->apply(Command::start());
    }
    const Scene& built() {
        return builder.build(core->view(), core->layout(), texts, measures, {}, TextsShown::OnPage);
    }
    // The question after two steps of help: every option tagged with what
    // it comes to.
    const Scene& helped(Trial trial, ScreenSize screen) {
        start(std::move(trial), screen);
        core->apply(Command::help());
        core->apply(Command::help());
        return built();
    }
    // The walk-through after the option `chosen` was pressed.
    const Scene& walkthrough(Trial trial, ScreenSize screen, int chosen) {
        start(std::move(trial), screen);
        let_question_settle(*core);
        core->apply(Command::press(chosen));
        while (!core->view().walkthrough_waits()) {
            core->tick();
        }
        return built();
    }
    // How many lines a box's words take on the page, in the box's width
    // less its padding.
    int page_lines(const TextBox& box) {
        return measures.wrapped_lines(box.text, box.size, box.rect.w - 2 * kPagePaddingX);
    }

    NoRows rows;
    LanguageManager texts;
    FontLikeMeasures measures;
    std::optional<PlayCore> core;
    SceneBuilder builder;
};

TEST_F(TeachingFitTest, TheWidestWalkthroughFitsItsBoardClearOfButtonsAndOptionsAtEveryLayout) {
    struct Case {
        const char* name;
        Trial trial;
        int chosen;
    };
    for (const Screen& screen : kScreens) {
        for (const Case& c :
             {Case{"make-amount", widest_make_amount(), 0}, Case{"count", widest_count(), 1}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + screen.name);
            const Scene& scene = walkthrough(c.trial, screen.size, c.chosen);
            ASSERT_EQ(core->view().state, PlayState::Walkthrough);
            const BoardScene& board = *scene.board;
            ASSERT_FALSE(board.buttons.empty());
            int lines = 0;
            for (const BoardItem& item : board.items) {
                const auto* box = std::get_if<TextBox>(&item);
                if (box == nullptr) {
                    continue;
                }
                ++lines;
                SCOPED_TRACE(box->text);
                EXPECT_TRUE(inside(board.board, box->rect)) << "inside the board";
                for (const ButtonPlace& button : board.buttons) {
                    EXPECT_FALSE(overlap(box->rect, button.rect)) << "clear of " << button.text;
                }
                for (const OptionPlace& option : board.options) {
                    EXPECT_FALSE(overlap(box->rect, option.rect)) << "clear of " << option.text;
                }
                // The page's lines of it, at its line height, within the box
                // (the page centres them in it).
                EXPECT_LE(page_lines(*box) * measures.line_skip(box->size), box->rect.h)
                    << "its words fit their box on the page";
                if (screen.phone_390) {
                    EXPECT_GE(box->size, 56) << "24 CSS px on a phone 390 wide";
                }
            }
            EXPECT_GE(lines, 3) << "the count shows";
            for (const BoardItem& item : board.items) {
                if (const auto* picture = std::get_if<PicturePlace>(&item)) {
                    EXPECT_TRUE(inside(board.board, picture->rect)) << picture->name;
                    for (const ButtonPlace& button : board.buttons) {
                        EXPECT_FALSE(overlap(picture->rect, button.rect)) << picture->name;
                    }
                }
            }
        }
    }
}

// The marks after a wrong answer, on the longest make-amount options (four
// kinds, two lines on a phone on its side): each tag clear of its option's
// words as they are set (their lines centred in their place, at their
// size), the words and the pictures inside the option.
TEST_F(TeachingFitTest, AnOptionsTagNeverCoversItsWordsAtEveryLayout) {
    for (const Screen& screen : kScreens) {
        // The right option and another of four kinds marked; then the short
        // one chosen, its tag over one line; then help's totals on all four.
        for (const int chosen : {2, 0, -1}) {
            SCOPED_TRACE(std::string(screen.name) + ", chosen " + std::to_string(chosen));
            const Scene& scene = chosen < 0
                                     ? helped(widest_make_amount(), screen.size)
                                     : walkthrough(widest_make_amount(), screen.size, chosen);
            int tags = 0;
            for (const OptionPlace& option : scene.board->options) {
                if (option.tag.empty()) {
                    continue;
                }
                ++tags;
                SCOPED_TRACE(option.text);
                const int size =
                    option.label_size > 0 ? option.label_size : scene.layout.fonts.medium;
                const int lines =
                    1 + static_cast<int>(std::count(option.text.begin(), option.text.end(), '\n'));
                int widest = 0;
                std::vector<std::string> written;
                measures.wrap(option.text, size, option.rect.w, written);
                for (const std::string& line : written) {
                    widest = std::max(widest, measures.text_width(line, size));
                }
                const int h = lines * measures.line_skip(size);
                const Rect words{option.label_rect.centerx() - widest / 2,
                                 option.label_rect.centery() - h / 2, widest, h};
                EXPECT_FALSE(overlap(option.tag_rect, words)) << "the tag over the words";
                EXPECT_TRUE(
                    inside(option.rect, Rect{option.rect.x, words.y, option.rect.w, words.h}))
                    << "the words inside their option";
                EXPECT_GT(option.tag_rect.y, scene.layout.top_bar().bottom()) << "under the header";
                EXPECT_GE(size, 26);
                for (const PicturePlace& piece : option.pieces) {
                    EXPECT_FALSE(overlap(option.tag_rect, piece.rect)) << piece.name;
                    EXPECT_FALSE(overlap(words, piece.rect)) << piece.name;
                    EXPECT_TRUE(inside(option.rect, piece.rect)) << piece.name;
                }
            }
            EXPECT_EQ(tags, chosen < 0 ? 4 : 2);
            // The page sets the words at the size the canvas does.
            bool found = false;
            for (const ContentBlock& block : page_text_boxes(scene)) {
                const OptionPlace& right = scene.board->options[1];
                if (Rect{block.x, block.y, block.w, block.h} == right.label_rect) {
                    found = true;
                    const StyleValue expected = static_cast<long long>(
                        right.label_size > 0 ? right.label_size : scene.layout.fonts.medium);
                    EXPECT_EQ(block.style.front().second, expected) << block.style.front().first;
                }
            }
            EXPECT_TRUE(found) << "the right option's words on the page";
        }
    }
}

}  // namespace
}  // namespace boramnip::testing

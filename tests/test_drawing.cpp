/*
 * Checks text and panel drawing on SDL surfaces in memory, by reading pixels back, and the
 * placement of wrapped lines and button labels, by reading back the canvas they are written to.
 * One fixture starts SDL's video part and loads a font at size 32 for each suite; the other
 * fixtures derive from it and share that font. Placement goes through an adapter that answers the
 * frame's questions with this same font, so expected positions are computed from measured widths
 * and heights, not fixed numbers. A last group compares what a drawn panel reports as plain fill
 * with the pixels really there.
 */
#include "frame/scene.h"
#include "frame/text_placement.h"
#include "shared/draw_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using relko::Color;
using relko::Font;
using relko::Rect;
using relko::SurfacePtr;

// The three colours differ from each other and from black, and red and blue are unequal in each,
// so a wrong layer, an undrawn pixel or swapped channels all show up in a comparison.
constexpr Color kFill{200, 30, 30};
constexpr Color kBorder{20, 40, 220};
constexpr Color kText{10, 200, 10};

// A file that can't be opened gives an empty vector, not an error; the font loader turns that into
// null, which the callers assert on.
std::vector<unsigned char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The suites derived from this one inherit its static set-up and tear-down, so SDL and the font
// are started and released once for each suite, not for each test. Tests of a suite therefore
// share the font's caches, and none may count on a cold one.
class Toolkit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        font_ = Font::from_memory(read_bytes(BORAMNIP_SOURCE_ASSETS "/fonts/malgun.ttf"), 32);
        ASSERT_NE(font_, nullptr);
    }
    static void TearDownTestSuite() {
        // The font goes first, while SDL still runs: it holds rendered surfaces, which must not
        // outlive the library.
        font_.reset();
        SDL_Quit();
    }

    // The depth is fixed at 32 bits because the pixel reader below takes four bytes for each
    // pixel; another format passed here must be 32 bits wide too.
    static SurfacePtr make_surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
        EXPECT_NE(s, nullptr);
        return s;
    }

    // The pixel as RGBA; an untouched pixel of a fresh surface reads all zero.
    static SDL_Color pixel(const SDL_Surface* s, int x, int y) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // and only then indexed in whole pixels.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
        SDL_Color c{};
        SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Wants full opacity as well as the colour: the right colour written with a zero alpha would
    // fail.
    static bool is(const SDL_Surface* s, int x, int y, Color want) {
        const SDL_Color c = pixel(s, x, y);
        return c.a == 255 && c.r == want.r && c.g == want.g && c.b == want.b;
    }
    // Only of use on a format with alpha: without one, SDL reports 255 for every pixel, and this
    // is false even on a fresh surface.
    static bool untouched(const SDL_Surface* s, int x, int y) {
        const SDL_Color c = pixel(s, x, y);
        return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
    }

    // Valid only between the suite's set-up and tear-down.
    const Font& font() const { return *font_; }

    // One pointer for all derived suites, filled anew by each suite's set-up.
    static std::unique_ptr<Font> font_;
};

std::unique_ptr<Font> Toolkit::font_;

TEST_F(Toolkit, FontMeasuresRendersAndCaches) {
    const std::string text = "보람닢 1,000원";
    const int width = font().measure(text);
    EXPECT_GT(width, 0);
    // The surface stays the font's own: nothing here frees it, and the pointer serves below to
    // tell a cached answer from a new one.
    SDL_Surface* first = font().render(text, kText);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, width);
    EXPECT_EQ(first->h, font().height());
    EXPECT_EQ(font().render(text, kText), first) << "a repeated text is served from the cache";
    EXPECT_NE(font().render(text, kBorder), first) << "the colour is part of the cache key";
    EXPECT_EQ(font().render("", kText), nullptr);

    // Far more distinct texts than one cache generation holds: the bound
    // must not free what is being drawn, and results stay the same.
    for (int i = 0; i < 2000; ++i) {
        SDL_Surface* s = font().render("줄 " + std::to_string(i), kText);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, font().measure("줄 " + std::to_string(i)));
    }
    // From here only widths are compared, not pointers, since an emptied cache may put the same
    // text on another surface.
    font().clear_caches();
    EXPECT_EQ(font().measure(text), width);
    EXPECT_EQ(font().render(text, kText)->w, width);
}

TEST_F(Toolkit, FontWithoutFaceStillLaysOut) {
    // A font built from a size alone has no face: both heights fall back to that size, 40, while
    // every text measures 0. That is why the wrap below, at 100, keeps both words on one line.
    const Font faceless(40);
    EXPECT_FALSE(faceless.valid());
    EXPECT_EQ(faceless.measure("글자"), 0);
    EXPECT_EQ(faceless.line_skip(), 40);
    EXPECT_EQ(faceless.height(), 40);
    EXPECT_EQ(faceless.render("글자", kText), nullptr);
    EXPECT_EQ(relko::wrap_text("가 나", faceless, 100), std::vector<std::string>{"가 나"});

    // Bytes that are no font, and no bytes at all, give null rather than a faceless font, so a
    // caller can tell that loading failed.
    const std::vector<unsigned char> junk(64, 0x5a);
    EXPECT_EQ(Font::from_memory(junk, 32), nullptr);
    EXPECT_EQ(Font::from_memory({}, 32), nullptr);
}

TEST_F(Toolkit, FontOutlivesTheLibraryShutdownOfItsCaller) {
    // SDL_ttf counts its initialisations, and each quit takes back one. This pair plays a caller
    // that starts and stops the library itself while a font made in between lives on.
    ASSERT_EQ(TTF_Init(), 0);
    auto font = Font::from_memory(read_bytes(BORAMNIP_SOURCE_ASSETS "/fonts/malgun.ttf"), 20);
    ASSERT_NE(font, nullptr);
    TTF_Quit();
    // Nothing was rendered with this font before the quit, so the text has to come from its face,
    // not from its cache.
    EXPECT_NE(font->render("글자", kText), nullptr);
    font.reset();  // closes its face on a still-initialised library
}

TEST_F(Toolkit, WrapText) {
    const std::string long_word = "가나다라마바사아자차카타파하";
    const int wide = 100000;
    // The limit is measured, so the two boundary cases hold for this font's real widths. At
    // exactly this width "하나 둘" stays together; one pixel less moves "둘" down, where "둘 셋" fits
    // because it is one syllable shorter.
    const int pair = font().measure("하나 둘");
    struct Case {
        const char* name;
        std::string text;
        int max_width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"empty text", "", wide, {""}},
        {"only spaces", " \t ", wide, {""}},
        {"two line feeds", "하나\n\n둘", wide, {"하나", "", "둘"}},
        {"trailing line feed", "하나\n", wide, {"하나", ""}},
        {"crlf like lf", "하나 둘\r\n셋\r\n\r\n넷", wide, {"하나 둘", "셋", "", "넷"}},
        {"tabs and runs of spaces", " \t하나  \t 둘\t ", wide, {"하나 둘"}},
        {"ideographic and no-break spaces", "하나\xe3\x80\x80\xc2\xa0둘", wide, {"하나 둘"}},
        {"equal width fits", "하나 둘 셋", pair, {"하나 둘", "셋"}},
        {"one pixel short", "하나 둘 셋", pair - 1, {"하나", "둘 셋"}},
        {"long word alone",
         "가 " + long_word + " 나",
         font().measure("가나다"),
         {"가", long_word, "나"}},
        {"long first word not split", long_word, 10, {long_word}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(relko::wrap_text(c.text, font(), c.max_width), c.lines) << c.name;
        // The same question again: an answer remembered from the first call must equal the
        // computed one.
        EXPECT_EQ(relko::wrap_text(c.text, font(), c.max_width), c.lines) << c.name << " (memo)";
    }
}

// The frame's placement of wrapped lines and button labels (frame/), with
// the measures of this font: the lines as the painter then draws them.
class FontMeasures : public boramnip::SceneMeasures {
  public:
    // Keeps a reference, so the font must outlive this object. The size arguments below are
    // ignored: the one font answers for every size, which is right only while callers ask for the
    // size it was loaded at.
    explicit FontMeasures(const Font& font) : font_(font) {}
    // Counts the lines of the real wrap, so the count can't disagree with the lines handed out
    // below.
    int wrapped_lines(const std::string& text, int, int width) override {
        return static_cast<int>(relko::wrap_text(text, font_, width).size());
    }
    void wrap(std::string_view text, int, int width, std::vector<std::string>& lines) override {
        lines = relko::wrap_text(text, font_, width);
    }
    int text_width(std::string_view text, int) override { return font_.measure(text); }
    int text_height(int) override { return font_.height(); }
    int line_skip(int) override { return font_.line_skip(); }
    std::optional<boramnip::ScreenSize> picture_size(const std::string&, int) override {
        return std::nullopt;
    }

  private:
    const Font& font_;
};

// Text and top left corner of one placed line; the comparison lets a test check a whole line, or a
// list of them, at once.
struct Placed {
    std::string text;
    int x;
    int y;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Lets a failed comparison print the line and its position in readable form.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.text << " at " << p.x << "," << p.y;
}

// Runs the frame's placement functions on an empty canvas and returns the lines they wrote.
class Placement : public Toolkit {
  protected:
    std::vector<Placed> lines_of(const boramnip::Canvas& canvas) {
        std::vector<Placed> out;
        for (const auto& item : canvas.items) {
            // Throws if the item is anything but a text line, so a label or block that wrote
            // another shape fails its test.
            const auto& line = std::get<boramnip::TextLine>(item);
            out.push_back({line.text, line.x, line.y});
        }
        return out;
    }
    std::vector<Placed> button(const Rect& rect, std::string_view label) {
        boramnip::Canvas canvas;
        {
            // The writer lives in its own scope, so it is gone before the canvas is read.
            boramnip::CanvasWriter out(canvas);
            boramnip::add_button_label(out, measures, room, label, 32, kText, rect);
        }
        return lines_of(canvas);
    }
    std::vector<Placed> block(std::string_view text, const Rect& rect,
                              boramnip::TextAlign align = boramnip::TextAlign::Centre) {
        boramnip::Canvas canvas;
        {
            boramnip::CanvasWriter out(canvas);
            // The 32 matches the size the shared font was loaded at; the 8 is the gap added
            // between lines.
            boramnip::add_text_block(out, measures, room, text, 32, kText, rect, 8, align);
        }
        return lines_of(canvas);
    }

    // Takes the font when the test object is built, which works because the suite's set-up has run
    // by then.
    FontMeasures measures{font()};
    // Passed to every call of one test, so later calls also show that nothing left over from an
    // earlier one gets into their lines.
    boramnip::LineRoom room;
};

TEST_F(Placement, ButtonLabelFitsOnOneLineAtExactlyTheInnerWidth) {
    const std::string label = "하나 둘";
    const int w = font().measure(label);
    // The label may use the button's width less 28: here that leaves exactly its own width, and
    // the next case leaves one pixel too few.
    const Rect exact{100, 200, w + 28, 90};
    const Rect box = Rect::centered_at(exact.centerx(), exact.centery(), w, font().height());
    EXPECT_EQ(button(exact, label), (std::vector<Placed>{{label, box.x, box.y}}));

    // The height grows to 200 so that the limit on lines by height doesn't drop the second one:
    // (200 - 12) / skip is at least 2 for any skip up to 94.
    const Rect narrow{100, 200, w + 27, 200};
    const auto two = button(narrow, label);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].text, "하나");
    EXPECT_EQ(two[1].text, "둘");
    EXPECT_TRUE(button(narrow, "").empty()) << "an empty label has no line";
}

TEST_F(Placement, ButtonKeepsOnlyTheLinesThatFit) {
    // Each word fits the inner width alone, no two together: three lines.
    const std::string label = "가나다 라마바 사아자";
    // Four syllables wide: room for each word of three, but not for two words with their space.
    const int inner = font().measure("가나다라");
    const int skip = font().line_skip();
    const int height = font().height();

    struct Case {
        const char* name;
        int rect_h;
        std::vector<std::string> kept;
    };
    // With a skip of 50 the heights are 137, 162 and 10. (137 - 12) / 50 gives 2 lines and (162 -
    // 12) / 50 gives 3; the last has room for none, yet the first line stays.
    const std::vector<Case> cases = {
        // (h - 12) // skip == 2, like 126 px with a line skip of 50.
        {"two of three", 12 + 2 * skip + skip / 2, {"가나다", "라마바"}},
        {"all three", 12 + 3 * skip, {"가나다", "라마바", "사아자"}},
        {"shorter than one line keeps the first", 10, {"가나다"}},
    };
    for (const Case& c : cases) {
        const Rect rect{300, 100, inner + 28, c.rect_h};
        const auto placed = button(rect, label);
        ASSERT_EQ(placed.size(), c.kept.size()) << c.name;
        // The block counts only the lines kept, so dropping one moves the others to stay centred.
        // With a skip of 50, two lines and a centre at 168, the slots start at 118 and 168.
        const int block = static_cast<int>(c.kept.size()) * skip;
        int slot = rect.centery() - block / 2;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // Each line is centred in its slot by its own height, which may differ from the skip.
            const Rect box = Rect::centered_at(rect.centerx(), slot + skip / 2,
                                               font().measure(c.kept[i]), height);
            EXPECT_EQ(placed[i], (Placed{c.kept[i], box.x, box.y})) << c.name << " line " << i;
            slot += skip;
        }
    }
}

TEST_F(Placement, WrappedTextBlockPlacement) {
    const int skip = font().line_skip();
    const int step = skip + 8;
    const std::string text = "하나\n둘둘둘\n셋";
    // The gap lies between lines, not after the last. With a skip of 50 the step is 58 and the
    // block 3 * 58 - 8 = 166 high.
    const int block_height = 3 * step - 8;
    ASSERT_GT(block_height, 100) << "the overflow case needs a block taller than its rectangle";

    struct Case {
        const char* name;
        Rect rect;
        boramnip::TextAlign align;
        int first_top;
    };
    // Where the block fits, the spare height is halved: for a block of 166 in 400 the first line's
    // top is 60 + 117 = 177. Where it doesn't, halving would start it above the rectangle, so it
    // starts at the top.
    const std::vector<Case> cases = {
        {"overflow starts at the top", {50, 60, 600, 100}, boramnip::TextAlign::Centre, 60},
        {"centred when it fits",
         {50, 60, 600, 400},
         boramnip::TextAlign::Centre,
         60 + (400 - block_height) / 2},
        {"left aligned",
         {50, 60, 600, 400},
         boramnip::TextAlign::Left,
         60 + (400 - block_height) / 2},
    };
    const std::vector<std::string> lines = {"하나", "둘둘둘", "셋"};
    for (const Case& c : cases) {
        const auto placed = block(text, c.rect, c.align);
        ASSERT_EQ(placed.size(), 3u) << c.name;
        for (std::size_t i = 0; i < 3; ++i) {
            // The alignment changes only x; both ways share the same vertical placement.
            const int x = c.align == boramnip::TextAlign::Left
                              ? c.rect.x
                              : c.rect.centerx() - font().measure(lines[i]) / 2;
            const int y = c.first_top + static_cast<int>(i) * step;
            EXPECT_EQ(placed[i], (Placed{lines[i], x, y})) << c.name << " line " << i;
        }
    }
}

TEST_F(Placement, DrawnTextLandsInItsBox) {
    auto screen = make_surface(400, 200);
    const Rect rect{0, 0, 400, 200};
    const auto placed = block("보람닢", rect);
    ASSERT_EQ(placed.size(), 1u);
    relko::blit_text_at(screen.get(), font(), placed[0].text, kText, placed[0].x, placed[0].y);
    const Rect box{placed[0].x, placed[0].y, font().measure("보람닢"), font().height()};
    // Every pixel is sorted by the box that measuring predicts. The inside count guards against a
    // pass with nothing drawn; the outside count must be zero, faint edge pixels included.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (!untouched(screen.get(), x, y)) {
                (box.contains(x, y) ? inside : outside)++;
            }
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// Runs with two pixel formats that hold red and blue in opposite places, so drawing that assumes
// one order fails on the other.
class PanelPixels : public Toolkit, public ::testing::WithParamInterface<Uint32> {};

TEST_P(PanelPixels, RoundedCornerAndInnerBorder) {
    auto screen = make_surface(200, 100, GetParam());
    // Rect (10,10)-(190,90), radius 18, border 3; corner circle centred at (28,28).
    relko::draw_panel(screen.get(), Rect{10, 10, 180, 80}, kFill, kBorder, 18, 3);
    const SDL_Surface* s = screen.get();

    // On the diagonal, (13,13) is 15 px each way from the circle's centre, about 21.2 and so
    // beyond 18. (16,16) is about 17.0 away, between 15 and 18, on the border; (19,19) is about
    // 12.7 away, within the fill.
    EXPECT_TRUE(untouched(s, 10, 10));
    EXPECT_TRUE(untouched(s, 13, 13)) << "outside the radius";
    // The mirror image of (13,13) in the opposite corner.
    EXPECT_TRUE(untouched(s, 186, 86));
    EXPECT_TRUE(is(s, 16, 16, kBorder)) << "on the band along the arc";
    EXPECT_TRUE(is(s, 19, 19, kFill)) << "inside the band at the corner";

    // Edge midpoints: border on the 3 px inside the edge, nothing outside.
    EXPECT_TRUE(is(s, 100, 10, kBorder));
    EXPECT_TRUE(is(s, 100, 12, kBorder));
    EXPECT_TRUE(is(s, 100, 13, kFill));
    EXPECT_TRUE(is(s, 10, 50, kBorder));
    EXPECT_TRUE(is(s, 12, 50, kBorder));
    EXPECT_TRUE(is(s, 13, 50, kFill));
    EXPECT_TRUE(is(s, 189, 50, kBorder));
    // Right and bottom edges are exclusive: 10 + 180 = 190 is the first column outside, and 189
    // the last of the border.
    EXPECT_TRUE(untouched(s, 190, 50));
    EXPECT_TRUE(is(s, 100, 89, kBorder));
    EXPECT_TRUE(untouched(s, 100, 90));
    EXPECT_TRUE(untouched(s, 9, 50));
    EXPECT_TRUE(untouched(s, 100, 9));

    // Drawn over the first panel, but the two pixels checked lay outside its rounded corner, so
    // what they show comes from this one.
    relko::draw_panel(screen.get(), Rect{10, 10, 40, 40}, kFill, kBorder, 0, 2);
    EXPECT_TRUE(is(s, 10, 10, kBorder)) << "radius 0 keeps square corners";
    EXPECT_TRUE(is(s, 12, 12, kFill));
}

INSTANTIATE_TEST_SUITE_P(SurfaceFormats, PanelPixels,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888),
                         [](const auto& info) {
                             // Skips the 16 characters of "SDL_PIXELFORMAT_", leaving a name such
                             // as "ARGB8888".
                             return std::string(SDL_GetPixelFormatName(info.param) + 16);
                         });

// What draw_panel reports as plain is its fill on every pixel, for corners
// of every size against the panel, borders of every width, panels too small
// to have an inside and panels reaching past the clip area's edge.
TEST_F(Toolkit, PanelInsideIsOnlyTheFill) {
    // The background differs from fill and border, so a pixel the panel never painted can't pass
    // as fill.
    constexpr Color kElse{1, 2, 3};
    // With a border of 3, the panel 7 wide keeps one column inside and the 6 by 6 one nothing. The
    // last reaches past the left edge and, ending at 130, below both the clip area and the
    // surface.
    const std::vector<Rect> rects = {
        {10, 10, 180, 80}, {5, 5, 40, 40}, {30, 20, 7, 30}, {50, 50, 6, 6}, {-20, 60, 90, 70}};
    for (const Rect& rect : rects) {
        for (const int radius : {0, 1, 3, 18, 24, 60}) {
            for (const int border : {0, 1, 3, 5}) {
                auto screen = make_surface(200, 120);
                // Ends 10 rows above the surface's own bottom, so the clip area is what cuts the
                // panel; the loops below stay within it.
                const SDL_Rect clip{0, 0, 200, 110};
                SDL_SetClipRect(screen.get(), &clip);
                SDL_FillRect(screen.get(), nullptr, relko::map_rgb(screen.get(), kElse));
                const relko::PanelInside inside =
                    relko::draw_panel(screen.get(), rect, kFill, kBorder, radius, border);
                int plain = 0;
                for (int y = 0; y < 110; ++y) {
                    for (int x = 0; x < 200; ++x) {
                        // Asked about a single pixel, the answer is that pixel's own row just when
                        // it is reported plain.
                        if (inside.plain_from(SDL_Rect{x, y, 1, 1}) == y) {
                            ++plain;
                            // Checked one way only: a pixel reported plain must be fill, while
                            // fill that goes unreported is allowed.
                            ASSERT_TRUE(is(screen.get(), x, y, kFill))
                                << "panel " << rect.x << "," << rect.y << " " << rect.w << "x"
                                << rect.h << ", radius " << radius << ", border " << border
                                << ", pixel " << x << "," << y;
                        }
                    }
                }
                // A panel that is all corner keeps nothing plain (a safe loss).
                if (!(rect.w > 2 * border && rect.h > 2 * border)) {
                    // A border that takes up the whole width or height leaves no fill to report,
                    // as with 7 px and a border of 5.
                    EXPECT_EQ(plain, 0) << rect.w << "x" << rect.h << ", border " << border;
                } else if (rect.w == 180 && radius <= 24) {
                    // Without this, a panel that never reported anything plain would pass; it is
                    // asked only of the large panel with corners that leave it a clear middle.
                    EXPECT_GT(plain, 0) << "radius " << radius << ", border " << border;
                }
            }
        }
    }
}

// A text drawn on a panel covers its box: a second text overlapping it is
// drawn as over any other pixels, so the panel's texts come out as drawn
// without the panel's help.
TEST_F(Toolkit, TextsOnAPanelAreDrawnAsWithoutIt) {
    const Rect panel{10, 10, 380, 180};
    // Half a line's height, so the second text crosses the lower part of the first.
    const int overlap = font().height() / 2;
    // Draws the same scene with or without handing the panel's report to the text calls; the panel
    // is drawn alike both times, so a difference can come only from the texts.
    const auto draw = [&](bool helped) {
        auto screen = make_surface(400, 200, SDL_PIXELFORMAT_RGB888);
        relko::PanelInside inside = relko::draw_panel(screen.get(), panel, kFill, kBorder, 18, 3);
        relko::PanelInside* on = helped ? &inside : nullptr;
        relko::blit_text_at(screen.get(), font(), "만원 오천원 gyp", kText, 40, 40, on);
        relko::blit_text_at(screen.get(), font(), "천원 백원 Qj", kText, 60, 40 + overlap, on);
        relko::blit_text_centered(screen.get(), font(), "가운데", kText, 200, 150, on);
        // A copy, since the surface is freed on return; it takes in whole rows by pitch, so every
        // byte is compared.
        return std::vector<unsigned char>(
            static_cast<const unsigned char*>(screen->pixels),
            static_cast<const unsigned char*>(screen->pixels) + screen->pitch * screen->h);
    };
    EXPECT_TRUE(draw(true) == draw(false));

    relko::PanelInside inside(Rect{0, 0, 100, 100}, Rect{}, kFill);
    EXPECT_EQ(inside.plain_from(SDL_Rect{10, 10, 20, 20}), 10);
    // Shares only columns and rows 25 to 29 with the box asked about first, so that box is no
    // longer plain from its top row, while the one at 50 is untouched.
    inside.cover(SDL_Rect{25, 25, 20, 20});
    EXPECT_GT(inside.plain_from(SDL_Rect{10, 10, 20, 20}), 10);
    EXPECT_EQ(inside.plain_from(SDL_Rect{50, 50, 20, 20}), 50);
}

// The options' panels: radius 18 and an outline of 3.
TEST_F(Toolkit, APanelOfRadius18AndBorder3) {
    auto screen = make_surface(300, 200);
    relko::draw_panel(screen.get(), Rect{20, 20, 200, 100}, kFill, kBorder, 18, 3);
    const SDL_Surface* s = screen.get();
    // The border covers rows 20 to 22 along the top edge, and the fill starts at 23.
    EXPECT_TRUE(is(s, 120, 22, kBorder));
    EXPECT_TRUE(is(s, 120, 23, kFill));
    // Corner circle centred at (38,38): (24,24) lies outside radius 18 but
    // inside any radius of 12 or less; (26,26) is on the 3 px band.
    EXPECT_TRUE(untouched(s, 24, 24));
    EXPECT_TRUE(is(s, 26, 26, kBorder));
    // 9 px each way from the corner's centre is about 12.7, less than the inner radius of 15, so
    // the band has ended.
    EXPECT_TRUE(is(s, 29, 29, kFill));
}

}  // namespace

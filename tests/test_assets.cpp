// The shipped font and pictures: the font, and the browser build's font cut
// down from it, must draw every character the game shows (a missing glyph
// shows up as an empty box), and every money picture
// must load with its transparency and the coins keep their real size order.
#include "content/language.h"
#include "content/levels.h"
#include "file_bytes.h"
#include "shared/sdl_ptrs.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using boramnip::GUIDE_TEXT;
using relko::SurfacePtr;
using relko::TtfFontPtr;

const std::string kAssets = BORAMNIP_SOURCE_ASSETS;

// Decodes UTF-8; an invalid sequence makes the result empty and sets ok false.
std::vector<char32_t> code_points(std::string_view text, bool& ok) {
    std::vector<char32_t> out;
    ok = true;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            ok = false;
            return {};
        }
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                return {};
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Texts drawn by the game or by the page in the game's font, beyond the catalogue.
const std::vector<std::string_view> kOtherTexts = {
    // Money names, units and question texts.
    "오만원", "만원", "오천원", "천원", "오백원", "백원", "오십원", "십원", "장", "개", "원",
    "을 만들려면?", "모두 얼마일까요?", "0123456789", ", ", "/",
    // Summary lines of the end screens.
    "이번 단계 점수 4 / 5", "전체 점수 87 / 100",
    // The browser page's dialogs.
    "ROUND CLEAR", "COMPLETE", "GUIDE", "단계를 마쳤습니다", "마지막 단계를 마쳤습니다",
    "모든 단계를 마쳤습니다", "게임 안내",
    "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
    "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.",
    "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
    "메인으로 버튼이나 Esc 키로 빠져나올 수 있습니다.", "다음 단계", "마무리 보기", "메인으로",
    // Their hints for a player who points by touch.
    "다음 단계 버튼을 눌러 계속 진행할 수 있습니다.", "버튼을 눌러 마무리 화면으로 넘어갑니다.",
    "메인으로 버튼을 눌러 빠져나올 수 있습니다.",
    // The question before leaving, and the desktop's buttons and their hints.
    boramnip::PAGE_DIALOGS.quit_title, boramnip::PAGE_DIALOGS.quit_body,
    boramnip::PAGE_DIALOGS.keep_playing_button, boramnip::PAGE_DIALOGS.quit_button,
    boramnip::SCREEN_BUTTONS.start, boramnip::SCREEN_BUTTONS.records,
    boramnip::SCREEN_BUTTONS.level_end_hint, boramnip::SCREEN_BUTTONS.game_end_hint};

// The whole font of the desktop build and, where the build made it, the
// browser build's font cut down to the game's characters.
std::vector<std::string> fonts_to_check() {
    std::vector<std::string> fonts = {kAssets + "/fonts/malgun.ttf"};
#ifdef BORAMNIP_WEB_FONT
    fonts.emplace_back(BORAMNIP_WEB_FONT);
#endif
    return fonts;
}

class FontCoverage : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

TEST_P(FontCoverage, FontDrawsEveryCharacterOfEveryText) {
    const TtfFontPtr font(TTF_OpenFont(GetParam().c_str(), 34));
    ASSERT_NE(font, nullptr) << TTF_GetError();

    std::vector<std::string_view> texts = {boramnip::GAME_TITLE, boramnip::GAME_SUBTITLE,
                                           boramnip::PAPER_BASIS, boramnip::PAPER_HINT, GUIDE_TEXT};
    for (const auto& entry : boramnip::TRANSLATIONS)
        texts.push_back(entry.text);
    texts.insert(texts.end(), kOtherTexts.begin(), kOtherTexts.end());

    std::set<char32_t> checked;
    for (const auto text : texts) {
        bool ok = false;
        const auto points = code_points(text, ok);
        ASSERT_TRUE(ok) << "not valid UTF-8: " << text;
        for (const char32_t cp : points) {
            if (cp < 0x20 || !checked.insert(cp).second)
                continue;
            EXPECT_NE(TTF_GlyphIsProvided32(font.get(), static_cast<Uint32>(cp)), 0)
                << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(cp)
                << " in: " << text;
        }
    }
    // The catalogue and the money names alone hold far more than this many distinct characters.
    EXPECT_GT(checked.size(), 150U);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontCoverage, ::testing::ValuesIn(fonts_to_check()),
                         [](const auto& info) { return info.index == 0 ? "Whole" : "BrowserCut"; });

#ifdef BORAMNIP_WEB_FONT
using relko::testing::read_bytes;

// The page writes its own texts (loading, failures, the guide) in the same
// font: every character of its files that the whole font can draw, the cut
// font draws too.
TEST(BrowserFont, KeepsEveryCharacterOfThePage) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    {
        const TtfFontPtr whole(TTF_OpenFont((kAssets + "/fonts/malgun.ttf").c_str(), 34));
        const TtfFontPtr cut(TTF_OpenFont(BORAMNIP_WEB_FONT, 34));
        ASSERT_NE(whole, nullptr) << TTF_GetError();
        ASSERT_NE(cut, nullptr) << TTF_GetError();

        std::set<char32_t> hangul;
        int files = 0;
        // The page, its script's pieces and its records view (web/dev holds
        // stand-ins that are never served).
        std::vector<std::filesystem::directory_entry> entries;
        for (const char* folder : {"", "page", "records"}) {
            const auto dir = std::filesystem::path(BORAMNIP_SOURCE_WEB) / folder;
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                entries.push_back(entry);
            }
        }
        for (const auto& entry : entries) {
            const auto ext = entry.path().extension();
            if (ext != ".js" && ext != ".html")
                continue;
            ++files;
            bool ok = false;
            const std::string text = read_bytes(entry.path());
            for (const char32_t cp : code_points(text, ok)) {
                if (cp < 0x20 || TTF_GlyphIsProvided32(whole.get(), static_cast<Uint32>(cp)) == 0)
                    continue;
                if (cp >= 0xAC00 && cp <= 0xD7A3)
                    hangul.insert(cp);
                EXPECT_NE(TTF_GlyphIsProvided32(cut.get(), static_cast<Uint32>(cp)), 0)
                    << "no glyph for U+" << std::hex << static_cast<std::uint32_t>(cp) << " of "
                    << entry.path().filename();
            }
            ASSERT_TRUE(ok) << entry.path() << " is not valid UTF-8";
        }
        EXPECT_GE(files, 2) << "no page files in " << BORAMNIP_SOURCE_WEB;
        EXPECT_GT(hangul.size(), 40U) << "the page's own messages alone have more syllables";
    }
    TTF_Quit();
}

// A typed name may have any syllable: the second cut draws every one, and
// the compatibility jamo an input method shows while a letter is composed,
// as the whole font does.
TEST(BrowserFont, SecondCutDrawsEveryHangulLetter) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    {
        const TtfFontPtr cut(TTF_OpenFont(BORAMNIP_WEB_HANGUL_FONT, 34));
        ASSERT_NE(cut, nullptr) << TTF_GetError();
        struct Range {
            const char* what;
            char32_t first;
            char32_t last;
        };
        for (const Range range :
             {Range{"syllable", 0xAC00, 0xD7A3}, Range{"jamo", 0x3131, 0x318E}}) {
            int missing = 0;
            for (char32_t cp = range.first; cp <= range.last; ++cp) {
                if (TTF_GlyphIsProvided32(cut.get(), static_cast<Uint32>(cp)) == 0 &&
                    ++missing <= 5)
                    ADD_FAILURE() << "no glyph for the " << range.what << " U+" << std::hex
                                  << static_cast<std::uint32_t>(cp);
            }
            EXPECT_EQ(missing, 0) << range.what << "s missing";
        }
        // The same family as the first cut, so that the page's two faces are one font.
        EXPECT_STREQ(TTF_FontFaceFamilyName(cut.get()), "BoramnipUI");
        const TtfFontPtr first(TTF_OpenFont(BORAMNIP_WEB_FONT, 34));
        ASSERT_NE(first, nullptr) << TTF_GetError();
        EXPECT_STREQ(TTF_FontFaceFamilyName(first.get()), "BoramnipUI");
    }
    TTF_Quit();
}

// Cut to what the game shows, the font is a small part of the whole.
TEST(BrowserFont, IsAFractionOfTheWholeFont) {
    const auto whole = std::filesystem::file_size(kAssets + "/fonts/malgun.ttf");
    const auto cut = std::filesystem::file_size(BORAMNIP_WEB_FONT);
    EXPECT_LT(cut * 5, whole) << cut << " of " << whole << " bytes";
}
#endif

TEST(CodePoints, DecodesMultiByteAndRejectsBrokenSequences) {
    bool ok = false;
    EXPECT_EQ(code_points("a·닢", ok), (std::vector<char32_t>{U'a', 0xB7, 0xB2E2}));
    EXPECT_TRUE(ok);
    for (const std::string_view broken : {"\xEB\x8B", "\xFF", "a\x80", "\xEB\x41\xA2"}) {
        EXPECT_TRUE(code_points(broken, ok).empty());
        EXPECT_FALSE(ok) << "accepted a broken sequence";
    }
}

SurfacePtr load_rgba(const std::string& file) {
    const SurfacePtr loaded(IMG_Load((kAssets + "/icons/" + file).c_str()));
    if (!loaded || loaded->format->Amask == 0)
        return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Uint8 alpha_at(const SDL_Surface* s, int x, int y) {
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    return row[x * 4 + 3];  // RGBA32 is R, G, B, A in memory order
}

// Width of the opaque run through the middle row: the disc's diameter.
int middle_opaque_width(const SDL_Surface* s) {
    int width = 0;
    for (int x = 0; x < s->w; ++x)
        width += alpha_at(s, x, s->h / 2) >= 128 ? 1 : 0;
    return width;
}

TEST(MoneyPictures, EveryPictureLoadsWithTransparentCorners) {
    std::vector<std::string> files;
    for (const auto& money : boramnip::MONEY)
        files.emplace_back(money.picture);
    files.emplace_back("wallet.png");

    for (const auto& file : files) {
        const SurfacePtr picture = load_rgba(file);
        ASSERT_NE(picture, nullptr) << file << " is missing, unreadable or has no alpha channel";
        EXPECT_EQ(alpha_at(picture.get(), 0, 0), 0) << file << " has an opaque corner";
        EXPECT_EQ(alpha_at(picture.get(), picture->w - 1, picture->h - 1), 0)
            << file << " has an opaque corner";
        EXPECT_EQ(alpha_at(picture.get(), picture->w / 2, picture->h / 2), 255)
            << file << " is see-through";
    }
}

TEST(MoneyPictures, CoinsKeepTheirRealSizeOrderAndProportions) {
    // Real diameters in millimetres; the pictures share one canvas size, so the
    // discs must scale with them for the coins to read as bigger and smaller.
    const std::map<int, double, std::greater<>> diameter_mm = {
        {500, 26.5}, {100, 24.0}, {50, 21.6}, {10, 18.0}};
    std::map<int, int, std::greater<>> width;
    int canvas = 0;
    for (const auto& [value, mm] : diameter_mm) {
        const SurfacePtr coin = load_rgba("coin_" + std::to_string(value) + ".png");
        ASSERT_NE(coin, nullptr) << value;
        if (canvas == 0)
            canvas = coin->w;
        EXPECT_EQ(coin->w, canvas) << value << ": coins must share one canvas size";
        EXPECT_EQ(coin->h, coin->w) << value;
        width[value] = middle_opaque_width(coin.get());
    }
    EXPECT_GT(width[500], width[100]);
    EXPECT_GT(width[100], width[50]);
    EXPECT_GT(width[50], width[10]);
    EXPECT_GE(width[500], canvas * 9 / 10) << "the largest coin should fill its canvas";
    for (const auto& [value, mm] : diameter_mm) {
        EXPECT_NEAR(static_cast<double>(width[value]) / width[500], mm / 26.5, 0.02) << value;
    }
}

}  // namespace

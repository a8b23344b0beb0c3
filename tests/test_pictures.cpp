// Pictures from outside the program: a PNG claiming a huge size is refused
// from its header, without a crash or a decoder run, and a money picture that is
// missing or refused still shows on the board as a plain piece, so that the
// board shows every piece the question adds up and a right count is right.
#include "content/language.h"
#include "content/levels.h"
#include "counting_stream.h"
#include "file_bytes.h"
#include "game_fixture.h"
#include "platform/resources.h"
#include "png_fixture.h"
#include "sdl/icons.h"
#include "sdl/money_piece.h"
#include "shared/picture_file.h"
#include "shared/utf8_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;
using relko::PictureSize;
using relko::SurfacePtr;
using relko::testing::write_bytes;

std::optional<PictureSize> size_of(const std::string& bytes) {
    // SDL gives no stream over no bytes: the null stream stands in for it.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return relko::read_png_size(nullptr);
    }
    const auto size = relko::read_png_size(stream);
    EXPECT_EQ(SDL_RWtell(stream), 0) << "the stream is left where it was";
    SDL_RWclose(stream);
    return size;
}

// What a refusal may read: the signature, the header chunk with its CRC,
// and the four bytes a PNG check reads again. A decoder reads on into the
// image data; these files hold far more than this.
constexpr std::size_t kHeaderBytes = 8 + 12 + 13 + 4;

std::string header_only(std::string_view type, std::string_view data) {
    std::string out(kPngSignature);
    put_chunk(out, type, data);
    return out;
}

TEST(PngHeader, SizeReadFromTheFirstChunkOrNothing) {
    const std::string whole = png_bytes(64, 32, 32);
    std::string long_ihdr = header_only("IHDR", ihdr(64, 32) + "x");
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<PictureSize> size;
    } cases[] = {
        {"a whole picture", whole, PictureSize{64, 32}},
        {"the header alone", header_only("IHDR", ihdr(30000, 30000)), PictureSize{30000, 30000}},
        {"largest side PNG allows", header_only("IHDR", ihdr(0x7FFFFFFF, 1)),
         PictureSize{0x7FFFFFFF, 1}},
        {"empty", "", std::nullopt},
        {"signature only", std::string(kPngSignature), std::nullopt},
        {"cut inside the header", whole.substr(0, 20), std::nullopt},
        {"JPEG bytes", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + std::string(16, '\0'),
         std::nullopt},
        {"signature damaged", "\x89PNG\r\n\x1a\x0d" + whole.substr(8), std::nullopt},
        {"image data first", header_only("IDAT", ihdr(64, 32)), std::nullopt},
        {"header of 14 bytes", long_ihdr, std::nullopt},
        {"width 0", header_only("IHDR", ihdr(0, 32)), std::nullopt},
        {"height past 2^31 - 1", header_only("IHDR", ihdr(64, 0x80000000u)), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(size_of(c.bytes), c.size) << c.what;
    }
}

TEST(PngHeader, SizeLimits) {
    EXPECT_TRUE(relko::picture_size_allowed({560, 280}));
    EXPECT_TRUE(relko::picture_size_allowed({4096, 2048}));
    EXPECT_TRUE(relko::picture_size_allowed({1, 4096}));
    EXPECT_FALSE(relko::picture_size_allowed({4097, 1}));
    EXPECT_FALSE(relko::picture_size_allowed({1, 4097}));
    EXPECT_FALSE(relko::picture_size_allowed({4096, 4096})) << "each side allowed, not the total";
    EXPECT_FALSE(relko::picture_size_allowed({0, 10}));
}

class PictureFiles : public ::testing::Test {
  protected:
    TempDir temp_{"boramnip-pictures"};
    const fs::path& dir_ = temp_.path();
};

// Before the check these crashed the decoder with SIGSEGV (rows past 2^31
// bytes) or took it 0.5 to 2.3 s and 1 to 3.5 GB to fail or to decode: a
// refusal reads the header and nothing past it.
TEST_F(PictureFiles, HugeClaimedSizesAreRefusedFromTheHeaderAlone) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string bomb = png_bytes(16000, 16000, 16000);
    ASSERT_GT(bomb.size(), 900'000u) << "the bomb is the size it is known by";
    const Case cases[] = {
        {"20000 x 26845, rows past 2^31 bytes", png_bytes(20000, 26845, 2)},
        {"30000 x 30000 in a tiny file", png_bytes(30000, 30000, 1)},
        {"16000 x 16000, all of its rows: a 1 MB bomb", bomb},
        {"4097 x 1", png_bytes(4097, 1, 1)},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.bytes.size(), kHeaderBytes) << c.what;
        CountingStream stream(c.bytes);
        EXPECT_EQ(relko::load_png(stream.get()), nullptr) << c.what;
        EXPECT_LE(stream.furthest_read(), kHeaderBytes) << c.what;
        const fs::path file = dir_ / "picture.png";
        write_bytes(file, c.bytes);
        EXPECT_EQ(relko::load_png_file(file), nullptr) << c.what;
    }
}

TEST_F(PictureFiles, GoodPicturesLoadAtTheirSize) {
    const fs::path file = dir_ / "small.png";
    write_bytes(file, png_bytes(64, 32, 32));
    const SurfacePtr small = relko::load_png_file(file);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->w, 64);
    EXPECT_EQ(small->h, 32);

    const SurfacePtr note =
        relko::load_png_file(fs::path(BORAMNIP_SOURCE_ASSETS) / "icons" / "bill_1000.png");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->w, 560);
    EXPECT_EQ(note->h, 280);
}

// SDL_image ignores a short read: a chunk cut off by the end of the file
// made the decoder parse its stale buffer for minutes (found by fuzzing).
TEST_F(PictureFiles, ChunkRunningPastTheEndIsRefusedAtOnce) {
    std::string cut(kPngSignature);
    put_chunk(cut, "IHDR", ihdr(280, 280));
    put_be32(cut, 65542);
    cut += "bKGD" + std::string(40, '\xff');
    const std::string whole = png_bytes(64, 32, 32);
    std::string no_end = whole.substr(0, whole.size() - 12);
    // Only each chunk's length and type are read on the way to the end: no
    // chunk's data, which is what the decoder would spin on.
    for (const std::string* bytes : {&cut, &no_end}) {
        CountingStream stream(*bytes);
        EXPECT_EQ(relko::load_png(stream.get()), nullptr);
        EXPECT_LT(stream.bytes_read(), 200u) << "of " << bytes->size() << " bytes";
        write_bytes(dir_ / "cut.png", *bytes);
        EXPECT_EQ(relko::load_png_file(dir_ / "cut.png"), nullptr);
    }
}

TEST_F(PictureFiles, ChunksBeyondCountAreRefusedWithoutDecoding) {
    const std::string whole = png_bytes(64, 32, 32);
    std::string many = whole.substr(0, whole.size() - 12);
    constexpr int kChunks = 70'000;
    for (int i = 0; i < kChunks; ++i) {
        put_chunk(many, "teXt", "");
    }
    put_chunk(many, "IEND", "");
    CountingStream stream(many);
    EXPECT_EQ(relko::load_png(stream.get()), nullptr);
    // The walk stops at its chunk limit having read 8 bytes of each chunk;
    // a decoder would have read all 12 of every one of them.
    EXPECT_LT(stream.bytes_read(), std::size_t{8} * 65'537 + 1'000);
    EXPECT_LT(stream.furthest_read(), many.size());
    write_bytes(dir_ / "many.png", many);
    EXPECT_EQ(relko::load_png_file(dir_ / "many.png"), nullptr);
}

TEST_F(PictureFiles, OnlyWholeRegularPngFilesLoad) {
    write_bytes(dir_ / "cut.png", png_bytes(64, 32, 32).substr(0, 60));
    write_bytes(dir_ / "few_rows.png", png_bytes(64, 32, 3));
    fs::create_directory(dir_ / "folder.png");
    // A BMP under a picture's name: a whole, valid picture, but not a PNG.
    const SurfacePtr square(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_EQ(SDL_SaveBMP(square.get(), relko::path_to_utf8(dir_ / "bitmap.png").c_str()), 0);
    for (const char* name : {"cut.png", "few_rows.png", "folder.png", "bitmap.png", "none.png"}) {
        EXPECT_EQ(relko::load_png_file(dir_ / name), nullptr) << name;
    }
}

// ---- the board with a picture missing --------------------------------------

Uint32 pixel_at(const SDL_Surface* s, int x, int y) {
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

// Pieces drawn on the board, counted from its pixels: the runs of columns
// that hold anything but the board's white, between the rounded corners.
int pieces_on_board(const SDL_Surface* screen, const Rect& board) {
    const Uint32 white = relko::map_rgb(screen, COLORS.WHITE);
    int runs = 0;
    bool in_run = false;
    for (int x = board.x + 26; x < board.right() - 26; ++x) {
        bool marked = false;
        for (int y = board.y + 4; y < board.bottom() - 4 && !marked; ++y) {
            marked = pixel_at(screen, x, y) != white;
        }
        runs += marked && !in_run ? 1 : 0;
        in_run = marked;
    }
    return runs;
}

class MissingMoneyPicture : public GameTest {
  protected:
    // Level 1 counts 10,000, 5,000 and 1,000 won: the first picture is
    // missing, the second claims 20000 x 26845, the third is real.
    void make_game() override {
        base_ = fresh_temp_dir("boramnip-missing-picture");
        const fs::path icons = base_ / "assets" / "icons";
        fs::create_directories(icons);
        fs::create_directories(base_ / "assets" / "fonts");
        const fs::path real = BORAMNIP_SOURCE_ASSETS;
        fs::copy_file(real / "icons" / "bill_1000.png", icons / "bill_1000.png");
        write_bytes(icons / "bill_5000.png", png_bytes(20000, 26845, 2));
        fs::copy_file(real / "fonts" / "malgun.ttf", base_ / "assets" / "fonts" / "malgun.ttf");
        set_resource_base_dir_for_tests(base_);
        clear_icon_cache();
        GameTest::make_game();
    }
    void TearDown() override {
        GameTest::TearDown();
        set_resource_base_dir_for_tests(std::nullopt);
        clear_icon_cache();
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    fs::path base_;
};

TEST_F(MissingMoneyPicture, BoardShowsEveryPieceAndTheRightCountScoresRight) {
    push_key(SDLK_SPACE);
    frame();
    ASSERT_EQ(state_name(), "playing");
    std::set<std::string> shown;
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        frame();
        ASSERT_EQ(state_name(), "playing");
        shown.insert(trial().images.begin(), trial().images.end());
        EXPECT_EQ(pieces_on_board(game->frame_surface(), view().layout.board),
                  static_cast<int>(trial().images.size()))
            << "question " << i + 1;
        const Rect& right = view().layout.options[static_cast<std::size_t>(correct())];
        frames(SAME_PLACE_SETTLE_FRAMES);
        push_click(right.centerx(), right.centery());
        frame();
        EXPECT_TRUE(view().last_answer_correct);
        EXPECT_EQ(view().level_info().score, i + 1);
        frames(FEEDBACK_DURATION);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"bill_10000.png", "bill_5000.png", "bill_1000.png"}))
        << "the level did not show both broken pictures and the real one";
    EXPECT_EQ(state_name(), "level_complete");
}

TEST_F(MissingMoneyPicture, StandInTakesThePicturesPlaceAndSize) {
    const SDL_Surface* real = load_icon("bill_1000.png", 140);
    const SDL_Surface* missing = load_icon("bill_10000.png", 140);
    const SDL_Surface* refused = load_icon("bill_5000.png", 140);
    ASSERT_NE(real, nullptr);
    for (const SDL_Surface* piece : {missing, refused}) {
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->w, real->w);
        EXPECT_EQ(piece->h, real->h);
    }
    EXPECT_EQ(load_icon("bill_10000.png", 140), missing) << "made once, then cached";
    EXPECT_EQ(load_icon("wallet.png", 140), nullptr) << "only money gets a stand-in";
}

// The scene measures pictures at the sizes it tries without scaling them:
// the size measured is the one drawn, for a picture that loads, one that
// stands in and one that cannot show, at sizes below, at and above its own.
TEST_F(MissingMoneyPicture, AMeasuredSizeIsTheSizeDrawn) {
    const char* const names[] = {"bill_1000.png", "bill_10000.png", "bill_5000.png", "wallet.png"};
    const int fits[] = {1, 37, 140, 279, 280, 560, 900};
    std::vector<std::optional<ScreenSize>> measured;
    for (const char* name : names) {
        for (const int fit : fits) {
            measured.push_back(icon_size(name, fit));
        }
    }
    std::size_t at = 0;
    for (const char* name : names) {
        for (const int fit : fits) {
            SCOPED_TRACE(::testing::Message() << name << " at " << fit);
            const SDL_Surface* drawn = load_icon(name, fit);
            const auto& size = measured[at++];
            ASSERT_EQ(size.has_value(), drawn != nullptr);
            if (drawn != nullptr) {
                EXPECT_EQ(size->width, drawn->w);
                EXPECT_EQ(size->height, drawn->h);
                EXPECT_EQ(icon_size(name, fit), size) << "measured again once drawn";
            }
        }
    }
    EXPECT_EQ(icon_size("bill_1000.png", 140), (ScreenSize{140, 70}));
}

// The stand-in's own pixels: transparent outside the shape, opaque inside,
// the value written in dark text across the middle; coins round.
TEST_F(MissingMoneyPicture, StandInIsARoundedShapeWithItsValue) {
    struct Case {
        int value;
        int w, h;
    } cases[] = {{50000, 140, 70}, {1000, 140, 70}, {500, 140, 140}, {10, 96, 96}};
    for (const Case& c : cases) {
        const SurfacePtr piece = make_money_piece(c.value, c.w);
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->w, c.w);
        ASSERT_EQ(piece->h, c.h);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel_at(piece.get(), 0, 0), piece->format, &r, &g, &b, &a);
        EXPECT_EQ(a, 0) << c.value << ": corner";
        SDL_GetRGBA(pixel_at(piece.get(), c.w / 2, 3), piece->format, &r, &g, &b, &a);
        EXPECT_EQ(a, 255) << c.value << ": top edge";
        int dark_columns = 0;
        for (int x = 0; x < c.w; ++x) {
            bool dark = false;
            for (int y = c.h / 3; y < c.h * 2 / 3 && !dark; ++y) {
                SDL_GetRGBA(pixel_at(piece.get(), x, y), piece->format, &r, &g, &b, &a);
                dark = r < 120 && g < 120 && b < 120;
            }
            dark_columns += dark ? 1 : 0;
        }
        EXPECT_GT(dark_columns, c.w / 4) << c.value << ": no label";
    }
    EXPECT_EQ(money_value_of_picture("coin_50.png"), 50);
    EXPECT_EQ(money_value_of_picture("wallet.png"), std::nullopt);
}

}  // namespace
}  // namespace boramnip::testing

/*
 * Checks the platform layer against the real file system, environment and fonts, with a fake page
 * standing in for the browser. Pointer events go through touch_pos_for or map_client_to_surface
 * and must come out as whole positions on the drawing surface. The resource tests build a small
 * folder tree, point the lookups at it and watch which base folder, font file or system font is
 * picked. The resource base and SDL_AUDIODRIVER belong to the whole process, so tests that change
 * them put them back for the tests that run after.
 */
#include "content/language.h"
#include "fake_browser_page.h"
#include "file_bytes.h"
#include "platform/font_lookup.h"
#include "platform/fonts.h"
#include "platform/platform_info.h"
#include "platform/resources.h"
#include "platform/touch.h"
#include "sdl_events.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace boramnip {
namespace {

namespace fs = std::filesystem;
using testing::FakeBrowserPage;

// Both values are needed because they get past different checks: NaN makes every ordered
// comparison false, while infinity passes a test such as width > 0. The mapping therefore has to
// ask whether a number is finite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using testing::finger_down;
using testing::key_down;
using testing::mouse_down;

// The canvas of the examples: 720 x 450 at (100, 50) in the page.
CanvasMetrics canvas() {
    // Sets the rectangle alone. Without a pointer position or a viewport there is nothing to map a
    // finger through, so a case adds what it needs with with_client or with_viewport.
    CanvasMetrics m;
    m.left = 100;
    m.top = 50;
    m.width = 720;
    m.height = 450;
    return m;
}

// Takes the metrics by value and returns the changed copy, so calls can be nested and the canvas
// passed in stays as it was.
CanvasMetrics with_client(CanvasMetrics m, double x, double y) {
    m.clientX = x;
    m.clientY = y;
    return m;
}

CanvasMetrics with_viewport(CanvasMetrics m, double w, double h) {
    m.viewportWidth = w;
    m.viewportHeight = h;
    return m;
}

// With the web flag false, a mouse position passes through as it is, even off the surface, while a
// finger's 0 to 1 coordinates are multiplied by the surface size, clamped and cut to whole
// numbers. For the truncated row, 0.0999 * 1440 = 143.856 gives 143 and 0.0999 * 900 = 89.91 gives
// 89. The far corner is 1440, 900 itself, one past the last pixel.
TEST(TouchPos, DesktopUsesPixelsOrNormalisedCoordinatesOnly) {
    // A page with a mapping that would give other answers must be ignored.
    FakeBrowserPage page;
    // This pointer would map to (720, 450), which no row expects, so an answer taken from the page
    // would show up as a wrong position.
    page.metrics = with_client(canvas(), 460, 275);
    struct Case {
        const char* what;
        SDL_Event event;
        std::optional<Point> expected;
    };
    const std::vector<Case> cases = {
        {"mouse unchanged", mouse_down(17, 305), Point{17, 305}},
        {"mouse beyond the surface unchanged", mouse_down(2000, -4), Point{2000, -4}},
        {"finger scaled", finger_down(0.5f, 0.25f), Point{720, 225}},
        {"finger at far corner", finger_down(1.0f, 1.0f), Point{1440, 900}},
        {"finger clamped", finger_down(-0.2f, 1.3f), Point{0, 900}},
        {"finger truncated", finger_down(0.0999f, 0.0999f), Point{143, 89}},
        {"key has no position", key_down(SDLK_SPACE), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(touch_pos_for(c.event, 1440, 900, false, &page), c.expected) << c.what;
    }
    // Right answers alone would not show that the page was left unread; the counter does.
    EXPECT_EQ(page.metrics_reads, 0);
}

// Guards against a built-in surface size: the same finger gives 0.5 * 800 = 400 and 0.25 * 600 =
// 150 on the smaller surface, while the mouse position does not scale. The page may be null here.
TEST(TouchPos, AFingerLandsOnTheSurfaceOfTheGivenSize) {
    EXPECT_EQ(touch_pos_for(finger_down(0.5f, 0.25f), 1440, 900, false, nullptr),
              (Point{720, 225}));
    EXPECT_EQ(touch_pos_for(finger_down(0.5f, 0.25f), 800, 600, false, nullptr), (Point{400, 150}));
    EXPECT_EQ(touch_pos_for(mouse_down(17, 305), 800, 600, false, nullptr), (Point{17, 305}));
}

// On the web a finger is placed by the first of three ways that works: the page's own pointer
// position, then the finger scaled to the viewport and mapped through the canvas, then (step 3)
// the finger scaled straight to the surface. Mouse positions skip all three.
TEST(TouchPos, WebMapsThroughTheCanvasAndFallsBack) {
    // Keeps both a pointer position and a viewport, so the row shows that a zero width rules out
    // both canvas mappings. Dividing by that width would give no usable position.
    CanvasMetrics zero_width = with_viewport(with_client(canvas(), 460, 275), 920, 550);
    zero_width.width = 0;
    CanvasMetrics no_origin = with_client(canvas(), 460, 275);
    no_origin.left.reset();
    no_origin.top.reset();
    struct Case {
        const char* what;
        std::optional<CanvasMetrics> metrics;
        SDL_Event event;
        std::optional<Point> expected;
    };
    // For the pointer at (460, 275), (460 - 100) / 720 * 1440 = 720 and (275 - 50) / 450 * 900 =
    // 450. A finger at 0.25, 0.25 in a 920 x 550 viewport is at (230, 137.5) in the page, which
    // gives (260, 175). Step 3 would give (360, 225), so that row tells the two ways apart; a
    // finger at 0.5, 0.5 cannot, because both give the centre.
    const std::vector<Case> cases = {
        {"page pointer wins over the finger", with_client(canvas(), 460, 275),
         finger_down(0.9f, 0.1f), Point{720, 450}},
        {"page pointer outside the canvas is clamped", with_client(canvas(), 0, 1000),
         finger_down(0.5f, 0.5f), Point{0, 900}},
        {"finger through the viewport", with_viewport(canvas(), 920, 550), finger_down(0.5f, 0.5f),
         Point{720, 450}},
        {"viewport mapping is not step 3", with_viewport(canvas(), 920, 550),
         finger_down(0.25f, 0.25f), Point{260, 175}},
        {"zero canvas width falls to step 3", zero_width, finger_down(0.5f, 0.5f), Point{720, 450}},
        {"zero canvas width, other finger", zero_width, finger_down(0.25f, 0.75f), Point{360, 675}},
        {"zero viewport falls to step 3", with_viewport(canvas(), 0, 550),
         finger_down(0.25f, 0.75f), Point{360, 675}},
        {"no metrics falls to step 3", std::nullopt, finger_down(0.5f, 0.5f), Point{720, 450}},
        {"rectangle without origin falls to step 3", no_origin, finger_down(0.25f, 0.75f),
         Point{360, 675}},
        {"mouse unchanged", with_client(canvas(), 460, 275), mouse_down(17, 305), Point{17, 305}},
        {"key has no position", with_client(canvas(), 460, 275), key_down(SDLK_SPACE),
         std::nullopt},
    };
    for (const auto& c : cases) {
        FakeBrowserPage page;
        page.metrics = c.metrics;
        EXPECT_EQ(touch_pos_for(c.event, 1440, 900, true, &page), c.expected) << c.what;
    }
    EXPECT_EQ(touch_pos_for(finger_down(0.5f, 0.25f), 1440, 900, true, nullptr), (Point{720, 225}))
        << "no page at all";
}

// A broken page must not turn NaN or infinity into a position.
TEST(TouchPos, WebTreatsNonFiniteMetricsAsAbsent) {
    // The viewport stays good here, so losing the pointer position must lead to the second way,
    // (260, 175), and not straight to step 3.
    CanvasMetrics nan_client = with_viewport(with_client(canvas(), kNaN, 275), 920, 550);
    // Width and left are used by both canvas mappings. With either of them not finite, the good
    // pointer position is of no use and the finger is scaled directly: 0.25 * 1440 = 360 and 0.25
    // * 900 = 225.
    CanvasMetrics inf_width = with_client(canvas(), 460, 275);
    inf_width.width = kInf;
    CanvasMetrics nan_left = with_client(canvas(), 460, 275);
    nan_left.left = kNaN;
    CanvasMetrics inf_viewport = with_viewport(canvas(), kInf, 550);
    struct Case {
        const char* what;
        CanvasMetrics metrics;
        std::optional<Point> expected;
    };
    const std::vector<Case> cases = {
        {"NaN clientX: viewport mapping", nan_client, Point{260, 175}},
        {"infinite width: step 3", inf_width, Point{360, 225}},
        {"NaN left: step 3", nan_left, Point{360, 225}},
        {"infinite viewport: step 3", inf_viewport, Point{360, 225}},
    };
    for (const auto& c : cases) {
        FakeBrowserPage page;
        page.metrics = c.metrics;
        EXPECT_EQ(touch_pos_for(finger_down(0.25f, 0.25f), 1440, 900, true, &page), c.expected)
            << c.what;
    }
    FakeBrowserPage page;
    page.metrics = canvas();
    // The canvas is good this time and the point itself is NaN. This function has no finger to
    // fall back on, so it reports no position.
    EXPECT_EQ(map_client_to_surface(&page, 1440, 900, kNaN, 10), std::nullopt);
}

// Calls the mapping directly, without an event. The canvas is half the surface's size, so each
// page unit counts double: 100.9 is 0.9 inside the left edge, 1.8 on the surface, cut to 1.
// Outside points are clamped after scaling: 1000 would be 1800 and becomes 1440, and -10 would be
// -120 and becomes 0.
TEST(MapClientToSurface, ClampsAtTheCanvasEdgesAndTruncates) {
    FakeBrowserPage page;
    page.metrics = canvas();
    struct Case {
        double x, y;
        Point expected;
    };
    const std::vector<Case> cases = {
        {100, 50, {0, 0}},           {820, 500, {1440, 900}}, {460, 275, {720, 450}},
        {50, 600, {0, 900}},         {1000, -10, {1440, 0}},  {100.9, 50.9, {1, 1}},
        {819.9, 499.9, {1439, 899}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map_client_to_surface(&page, 1440, 900, c.x, c.y), c.expected)
            << c.x << "," << c.y;
    }
    // Without metrics the answer is nullopt and not (0, 0), because (0, 0) is a real position, the
    // canvas's top left corner.
    page.metrics.reset();
    EXPECT_EQ(map_client_to_surface(&page, 1440, 900, 460, 275), std::nullopt);
}

#ifdef __linux__
TEST(Platform, LinuxNamesAndFontFamily) {
    EXPECT_FALSE(IS_WEB_PLATFORM);
    EXPECT_EQ(get_platform(), "Linux");
    EXPECT_TRUE(is_linux());
    EXPECT_FALSE(is_windows());
    EXPECT_FALSE(is_macos());
    // The family name is already in the form normalise_family_name produces, lower case and
    // without spaces.
    EXPECT_EQ(get_font_name(), "notosanscjkkr");
}
#endif

void set_env(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    // The last argument makes setenv replace a value that is already there. With 0 the test would
    // go on reading the value CTest gave.
    setenv(name, value, 1);
#endif
}

void unset_env(const char* name) {
#ifdef _WIN32
    // The Windows runtime removes a variable that is given an empty value, so this matches
    // unsetenv in the other branch.
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

// Restores SDL_AUDIODRIVER as CTest set it.
class AudioDriverEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        // The text is copied because the pointer from getenv may no longer hold once the variable
        // is changed, which is what the tests go on to do.
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) {
            saved_ = v;
        }
    }
    void TearDown() override {
        if (saved_) {
            set_env("SDL_AUDIODRIVER", saved_->c_str());
        } else {
            unset_env("SDL_AUDIODRIVER");
        }
    }
    // Empty means the variable was not set at all. Tear-down needs the difference, since an unset
    // variable and one set to an empty text are not the same to setup_media_environment.
    std::optional<std::string> saved_;
};

// A driver chosen from outside has to win, as with the dummy driver of a test run. Testing the
// text's length instead of the variable's presence would break the second value.
TEST_F(AudioDriverEnv, SetValueIsNeverChangedEvenWhenEmpty) {
    std::vector<const char*> values = {"dummy"};
#ifndef _WIN32
    values.push_back("");  // the Windows C runtime cannot hold an empty value
#endif
    for (const char* value : values) {
        set_env("SDL_AUDIODRIVER", value);
        setup_media_environment();
        ASSERT_NE(std::getenv("SDL_AUDIODRIVER"), nullptr);
        EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), value);
    }
}

// The default goes in on desktop Linux alone. On other platforms the variable must stay unset,
// which leaves the choice of driver to SDL.
TEST_F(AudioDriverEnv, UnsetGetsPulseaudioOnLinuxOnly) {
    unset_env("SDL_AUDIODRIVER");
    setup_media_environment();
    const char* value = std::getenv("SDL_AUDIODRIVER");
    if (is_linux() && !IS_WEB_PLATFORM) {
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, "pulseaudio");
    } else {
        EXPECT_EQ(value, nullptr);
    }
}

// A scratch resource tree under a Hangul folder name, which the lookups
// must handle as UTF-8.
class ResourceTree : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_);
        set_resource_base_dir_for_tests(root_);
    }
    // Drops the override, so tests that run later get the base worked out from the program's
    // folder again.
    void TearDown() override { set_resource_base_dir_for_tests(std::nullopt); }
    // Makes the parent folders first, because opening a stream does not create them. The stream is
    // a temporary and closes at the end of its statement, so the bytes are in the file when put
    // returns. The default content will do where just the file's presence counts.
    void put(const fs::path& relative, const std::string& bytes = "not a font") {
        const fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Must stay declared before root_: members are initialised in the order of declaration, and
    // root_ is built from temp_.path().
    relko::testing::TempDir temp_{"boramnip-platform"};
    const fs::path root_ = temp_.path() / fs::path(u8"보람닢 자료");
};

TEST_F(ResourceTree, ResourcePathJoinsWhetherOrNotTheFileExists) {
    EXPECT_EQ(resource_base_dir(), root_);
    EXPECT_EQ(get_resource_path(fs::path("assets") / "icons" / "coin_10.png"),
              root_ / "assets" / "icons" / "coin_10.png");
}

// Picks candidates by their presence, since put writes bytes that are no font. The first entry is
// compared in rows that expect a file, as further candidates may follow it. Rows that expect none
// need an empty list.
TEST_F(ResourceTree, FontFileCandidatesInOrder) {
    const fs::path in_assets = fs::path("assets") / "fonts" / "malgun.ttf";
    const fs::path noto_in_assets = fs::path("assets") / "fonts" / "NotoSansKR-VF.ttf";
    struct Case {
        const char* what;
        std::vector<fs::path> files;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"assets/fonts/malgun.ttf wins", {in_assets, "malgun.ttf", "NotoSansKR-VF.ttf"}, in_assets},
        {"malgun.ttf at the base next",
         {"malgun.ttf", "NotoSansKR-VF.ttf", noto_in_assets},
         fs::path("malgun.ttf")},
        {"NotoSansKR-VF.ttf at the base last",
         {"NotoSansKR-VF.ttf"},
         fs::path("NotoSansKR-VF.ttf")},
        {"NotoSansKR-VF.ttf in assets/fonts is not looked at", {noto_in_assets}, std::nullopt},
        {"empty tree", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts every row from an empty tree; a malgun.ttf left by an earlier row would win in
        // the later ones.
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const auto& f : c.files) {
            put(f);
        }
        const auto found = game_font_files();
        if (c.expected) {
            ASSERT_FALSE(found.empty()) << c.what;
            EXPECT_EQ(found.front(), root_ / *c.expected) << c.what;
        } else {
            EXPECT_EQ(found, std::vector<fs::path>{}) << c.what;
        }
    }
}

TEST_F(ResourceTree, LoadUiFontAlwaysYieldsAFont) {
    // Nothing of the game's own: a system font or, failing all, a faceless one.
    auto from_nothing = load_ui_font(30);
    ASSERT_NE(from_nothing, nullptr);
    EXPECT_EQ(from_nothing->pixel_size(), 30);
    // Zero is allowed, because on a machine without a usable system font the result has no face to
    // measure with.
    EXPECT_GE(from_nothing->measure("보람닢"), 0);

    // A damaged game font falls through to the system, never to a crash.
    put(fs::path("assets") / "fonts" / "malgun.ttf", std::string(4096, '\x7f'));
    auto from_damaged = load_ui_font(30);
    ASSERT_NE(from_damaged, nullptr);
    EXPECT_EQ(from_damaged->pixel_size(), 30);
}

using relko::testing::read_bytes;

// The game's font with its character map wiped: it still opens, and every
// character draws as an empty box.
std::string font_without_character_map() {
    std::string font = read_bytes(fs::path(BORAMNIP_SOURCE_ASSETS) / "fonts" / "malgun.ttf");
    // Reads a big-endian number of up to four bytes: 00 12 gives 0 << 8 | 18 = 18. The cast is
    // needed where char is signed, or a byte of 0x80 and above would spread ones over the upper
    // bits. at() throws if the font is shorter than its own tables say.
    const auto be = [&font](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = v << 8 | static_cast<unsigned char>(font.at(at + i));
        }
        return v;
    };
    const std::uint32_t tables = be(4, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        // The table records start at byte 12 and take 16 bytes each, so the third one (i = 2)
        // starts at 44. In a record the name comes first, the table's offset is at +8 and its
        // length at +12.
        const std::size_t record = 12 + 16 * i;
        if (font.compare(record, 4, "cmap") == 0) {
            // Overwrites with the same number of zero bytes. A shorter or longer piece would shift
            // the tables behind it and make their offsets wrong, and the font might then not open
            // at all.
            font.replace(be(record + 8, 4), be(record + 12, 4),
                         std::string(be(record + 12, 4), '\0'));
        }
    }
    return font;
}

// A font that opens is not enough: load_ui_font must also find the needed characters in it, or go
// on to the next candidate. Rows with a real font at the base expect that copy to serve; the
// others have nothing usable in the tree and need a Korean font on the system.
TEST_F(ResourceTree, FontWithoutTheGamesCharactersIsPassedOver) {
    const std::string needed = font_check_characters();
    const std::string wiped = font_without_character_map();
    const auto opened = relko::Font::from_memory({wiped.begin(), wiped.end()}, 30);
    ASSERT_NE(opened, nullptr) << "the damaged font must still open for this test";
    // Proves that the wipe took effect. If the font still had its digits, the rows below would
    // pass without testing anything.
    EXPECT_FALSE(opened->provides("0"));
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    struct Case {
        const char* what;
        std::string game_font;
        bool real_font_at_base;
    };
    std::vector<Case> cases = {
        {"character map wiped: the copy at the base", wiped, true},
        {"character map wiped: the system's Korean font", wiped, false},
    };
    // DejaVu is an extra case where it is installed. The rows with the wiped font cover the same
    // choice without it.
    if (fs::is_regular_file(dejavu)) {
        cases.push_back({"a font without Hangul: the copy at the base", read_bytes(dejavu), true});
        cases.push_back(
            {"a font without Hangul: the system's Korean font", read_bytes(dejavu), false});
    }
    const std::string real = read_bytes(fs::path(BORAMNIP_SOURCE_ASSETS) / "fonts" / "malgun.ttf");
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        put(fs::path("assets") / "fonts" / "malgun.ttf", c.game_font);
        if (c.real_font_at_base) {
            put("malgun.ttf", real);
        }
        const auto font = load_ui_font(30);
        ASSERT_NE(font, nullptr) << c.what;
        EXPECT_TRUE(font->provides(needed)) << c.what;
        EXPECT_GT(font->measure("보람닢"), 0) << c.what;
    }
}

#ifdef __linux__
// With no candidate that has the game's characters, a font that draws at
// least the digits of the amounts is better than one that draws nothing.
// In a fresh process (fontconfig reads its configuration once) that sees
// no system font at all.
TEST_F(ResourceTree, FontLackingHangulIsTheLastResortBeforeNone) {
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::is_regular_file(dejavu)) {
        GTEST_SKIP() << "no DejaVu font here";
    }
    put(fs::path("assets") / "fonts" / "malgun.ttf", read_bytes(dejavu));
    put("no-fonts.conf", "<?xml version=\"1.0\"?><fontconfig></fontconfig>");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The outcome travels as the exit code, since a failed expectation inside the child would not
    // reach this process. The child succeeds with 0 if the font is valid, has the digits and the
    // comma, lacks 원, and no system font was found that could have stood in.
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", (root_ / "no-fonts.conf").c_str(), 1);
            set_resource_base_dir_for_tests(root_);
            const auto font = load_ui_font(30);
            const bool digits_only = font->valid() && font->provides("0123456789,") &&
                                     !font->provides("원") && !default_system_font();
            // The child ran the fixture's set-up too, and exit skips its tear-down.
            std::error_code ignored;
            fs::remove_all(temp_.path(), ignored);
            std::exit(digits_only ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

TEST(FontProvides, EveryCharacterOrFalse) {
    // The base is the folder that holds assets, hence parent_path. It is reset right after
    // loading, as the font no longer needs it.
    set_resource_base_dir_for_tests(fs::path(BORAMNIP_SOURCE_ASSETS).parent_path());
    const auto font = load_ui_font(30);
    set_resource_base_dir_for_tests(std::nullopt);
    EXPECT_TRUE(font->provides("보람닢 1,000원"));
    EXPECT_TRUE(font->provides(""));
    // One missing character makes the whole answer false, although the two before it are there.
    EXPECT_FALSE(font->provides("보람\xF0\x9F\x80\x84")) << "a character the font lacks";
    EXPECT_FALSE(relko::Font(30).provides("0")) << "a font without a face";
}

TEST(LoadUiFont, OpensTheGameFontFromTheAssets) {
    set_resource_base_dir_for_tests(fs::path(BORAMNIP_SOURCE_ASSETS).parent_path());
    // Checked before loading, because load_ui_font also succeeds with a system font and would hide
    // a missing asset.
    ASSERT_FALSE(game_font_files().empty());
    auto font = load_ui_font(36);
    set_resource_base_dir_for_tests(std::nullopt);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->valid());
    EXPECT_EQ(font->pixel_size(), 36);
    EXPECT_GT(font->measure("보람닢"), 0);
}

// The same tree must work from the build folder, a portable folder and an
// installed tree wherever it was unpacked: the base follows the program.
TEST_F(ResourceTree, ResourceBaseFollowsTheProgramsFolder) {
    // The installed data lies beside the program's folder, not in it: from root/games the lookup
    // goes up to root and down into share/games/boramnip.
    const fs::path installed_data = fs::path("share") / "games" / "boramnip";
    struct Case {
        const char* what;
        std::vector<fs::path> asset_folders;
        fs::path program_dir;
        fs::path expected;
    };
    // What decides is an assets folder. It is looked for beside the program first, then under the
    // installed data folder, and with neither the program's own folder is the answer.
    const std::vector<Case> cases = {
        {"assets beside the program", {"game/assets"}, "game", "game"},
        {"installed tree", {installed_data / "assets"}, "games", installed_data},
        {"assets beside the program win over the installed folder",
         {"games/assets", installed_data / "assets"},
         "games",
         "games"},
        {"nothing found: the program's folder", {}, "games", "games"},
        {"a data folder without assets is no base", {installed_data}, "games", "games"},
    };
    for (const auto& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(root_ / c.program_dir);
        for (const auto& folder : c.asset_folders) {
            fs::create_directories(root_ / folder);
        }
        EXPECT_EQ(resource_base_for(root_ / c.program_dir), root_ / c.expected) << c.what;
    }
    // SDL reports the program's folder with a trailing separator.
    fs::remove_all(root_);
    fs::create_directories(root_ / "games");
    fs::create_directories(root_ / installed_data / "assets");
    // Appending an empty part leaves a trailing separator. The parent of "games/" is "games"
    // itself, so a lookup that simply went one up would search in games/share and miss the data.
    EXPECT_EQ(resource_base_for(root_ / "games" / ""), root_ / installed_data);
}

#ifdef __linux__
TEST(ResourceBaseDir, IsTheExecutablesFolder) {
    const fs::path exe_dir = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_TRUE(resource_base_dir().is_absolute());
    // Both sides get a file name appended, so a trailing separator on one of them does not count
    // as a difference.
    EXPECT_EQ(resource_base_dir() / "x", exe_dir / "x");
}

// Needs fonts-nanum (installed by the project's dependency script).
TEST(SystemFonts, FamilyNamesCompareWithoutCaseOrSpaces) {
    // The file found for the plain name is the measure for the spellings below, the Korean family
    // name among them.
    const auto exact = find_system_font("NanumGothic");
    ASSERT_TRUE(exact.has_value());
    EXPECT_TRUE(fs::is_regular_file(*exact));
    for (const char* family : {"nanum gothic", "NANUMGOTHIC", "나눔고딕"}) {
        EXPECT_EQ(find_system_font(family), exact) << family;
    }
    EXPECT_EQ(find_system_font("no such family 7f3a"), std::nullopt);
    // The last resort asks for Korean: an empty query gives a Latin font
    // even where a Korean one is installed.
    const auto fallback = default_system_font();
    ASSERT_TRUE(fallback.has_value());
    ASSERT_TRUE(fs::is_regular_file(*fallback));
    const std::string bytes = read_bytes(*fallback);
    const auto font = relko::Font::from_memory({bytes.begin(), bytes.end()}, 30);
    ASSERT_NE(font, nullptr) << *fallback;
    // Finding a file is not enough. The font is opened and asked for the same characters
    // load_ui_font needs.
    EXPECT_TRUE(font->provides(font_check_characters())) << *fallback;
}
#endif

// Letter case, spaces and tabs go, at the ends as well as inside. Hangul has no case and keeps its
// letters, losing just the space.
TEST(SystemFonts, NormalisedFamilyName) {
    EXPECT_EQ(normalise_family_name("Noto Sans CJK KR"), "notosanscjkkr");
    EXPECT_EQ(normalise_family_name(" Malgun\tGothic "), "malgungothic");
    EXPECT_EQ(normalise_family_name("나눔 고딕"), "나눔고딕");
}

}  // namespace
}  // namespace boramnip

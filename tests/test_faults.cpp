// Faults from outside the program, injected while the real engine plays:
// the log folder cannot be made, turns read-only, disappears or fills up;
// the program gets SIGTERM or SIGINT; pictures and the font are missing or
// broken. Whatever happens the game goes on, and every finished session
// lands in the log exactly once, as whole lines, once writing works again.

#include "child_process.h"
#include "entry.h"
#include "game_fixture.h"
#include "log_test_support.h"
#include "platform/media_session.h"
#include "platform/resources.h"
#include "sdl/icons.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

using relko::testing::ChildErrors;
using relko::testing::ChildProcess;
using relko::testing::ChildRun;
using relko::testing::FileSizeLimit;
using relko::testing::kSessionLogHeader;
using relko::testing::read_bytes;
using relko::testing::run_child;
using relko::testing::TinyFs;

class FaultsTest : public GameTest {
  protected:
    void log_to(const fs::path& dir) {
        game->use_session_log(std::make_unique<relko::SessionLogger>(game->SESSION_NAME(), dir));
    }
    fs::path log_file() const { return game->session_log().log_file(); }

    // From the menu: a new game with `answers` first answers (the first
    // `right` of them right), left showing the last one. A missed question
    // asked again in between is answered right, which no row counts.
    void play(int answers, int right = 0) {
        ASSERT_EQ(state_name(), "menu");
        push_key(SDLK_SPACE);
        frame();
        ASSERT_EQ(state_name(), "playing");
        for (int i = 0; i < answers; ++i) {
            if (i > 0) {
                move_on();
                ASSERT_EQ(state_name(), "playing");
            }
            answer_now(i < right);
        }
    }
    void answer_now(bool right) {
        const int index = right ? correct() : wrong();
        push_click(view().layout.options[index].centerx(), view().layout.options[index].centery());
        frame();
        ASSERT_EQ(state_name(), right ? "feedback" : "walkthrough");
    }
    // From an answer shown to the next of the level's own questions or its
    // end: a right answer's toast runs out, a wrong one's count is left with
    // Space, and missed questions asked again are answered right.
    void move_on() {
        if (state_name() == "walkthrough") {
            frames(WALKTHROUGH_SETTLE_FRAMES);
            push_key(SDLK_SPACE);
            frame();
        } else {
            frames(FEEDBACK_DURATION);
        }
        if (state_name() == "playing" && view().practice) {
            answer_now(true);
            move_on();
        }
    }
    void escape() {
        push_key(SDLK_ESCAPE);
        frame();
        ASSERT_EQ(state_name(), "menu") << "the game goes on";
    }

    // The log holds the header and exactly these rows (status, right,
    // wrong), each a whole CR LF line, nothing else.
    void expect_log(const std::vector<std::tuple<std::string, int, int>>& expected) {
        const std::string text = read_bytes(log_file());
        ASSERT_THAT(text, StartsWith(kSessionLogHeader));
        ASSERT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            << "half a line at the end";
        EXPECT_EQ(text.find(kSessionLogHeader, 1), std::string::npos) << "a second header";
        const auto lines = csv_rows(log_file());
        ASSERT_EQ(lines.size(), expected.size()) << text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto fields = csv_fields(lines[i]);
            ASSERT_EQ(fields.size(), 12u) << lines[i];
            EXPECT_EQ(fields[1], std::get<0>(expected[i])) << "row " << i;
            EXPECT_EQ(fields[7], std::to_string(std::get<1>(expected[i]))) << "row " << i;
            EXPECT_EQ(fields[8], std::to_string(std::get<2>(expected[i]))) << "row " << i;
        }
    }
};

// ---- the log folder ---------------------------------------------------------

TEST_F(FaultsTest, FolderThatCannotBeMadeForTwoGames) {
    const fs::path blocker = log_dir / "blocked";
    std::ofstream(blocker) << "x";
    log_to(blocker / "logs");

    play(2, 1);
    escape();
    EXPECT_FALSE(fs::exists(blocker / "logs"));
    play(3, 3);
    fs::remove(blocker);  // the folder could be made now, but a finish never makes it
    escape();
    EXPECT_FALSE(fs::exists(blocker / "logs"));
    play(1);  // this start makes it
    escape();
    expect_log({{"stopped", 1, 1}, {"stopped", 3, 0}, {"stopped", 0, 1}});
    game->session_log().flush();
    expect_log({{"stopped", 1, 1}, {"stopped", 3, 0}, {"stopped", 0, 1}});
}

TEST_F(FaultsTest, FolderMadeReadOnlyMidSession) {
    const fs::path dir = log_dir / "mnt";
    TinyFs tiny(dir, "64k");
    // Without a mount, a file put where the folder was refuses every write
    // the same way.
    const auto break_folder = [&] {
        if (tiny.mounted()) {
            ASSERT_TRUE(tiny.set_read_only(true));
        } else {
            fs::rename(dir, log_dir / "saved");
            std::ofstream(dir) << "x";
        }
    };
    const auto repair_folder = [&] {
        if (tiny.mounted()) {
            ASSERT_TRUE(tiny.set_read_only(false));
        } else {
            fs::remove(dir);
            fs::rename(log_dir / "saved", dir);
        }
    };
    log_to(dir);

    play(1, 1);
    escape();
    const std::string before = read_bytes(log_file());
    play(2);
    break_folder();
    escape();
    EXPECT_EQ(read_bytes(log_file()), before) << "nothing written while read-only";
    play(1, 1);  // the next game starts and plays as usual
    move_on();
    answer_now(false);
    repair_folder();
    escape();
    expect_log({{"stopped", 1, 0}, {"stopped", 0, 2}, {"stopped", 1, 1}});
    game->session_log().flush();
    expect_log({{"stopped", 1, 0}, {"stopped", 0, 2}, {"stopped", 1, 1}});
    if (!tiny.mounted()) {
        std::printf("read-only simulated by a file in the folder's place (no mount here)\n");
    }
}

TEST_F(FaultsTest, FolderRemovedBetweenAndDuringSessions) {
    const fs::path dir = log_dir / "logs";
    log_to(dir);
    play(1, 1);
    escape();
    fs::remove_all(dir);  // between sessions: the next start makes it again

    play(2, 2);
    escape();
    expect_log({{"stopped", 2, 0}});

    play(1);
    fs::remove_all(dir);  // during a session: its row waits for the next start
    escape();
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(game->session_log().has_unwritten_rows());
    play(1, 1);
    escape();
    expect_log({{"stopped", 0, 1}, {"stopped", 1, 0}});
}

TEST_F(FaultsTest, FolderRemovedAtTheEndIsMadeOnceMoreAtExit) {
    const fs::path dir = log_dir / "logs";
    log_to(dir);
    play(1);
    fs::remove_all(dir);
    push_quit();
    EXPECT_FALSE(frame());
    finish_program(game.get());  // the program's clean-up
    expect_log({{"stopped", 0, 1}});
}

TEST_F(FaultsTest, FullDiskLeavesNoHalfLineAndTheRowLandsOnceThereIsRoom) {
    const fs::path dir = log_dir / "mnt";
    TinyFs tiny(dir, "64k");
    log_to(dir);
    play(1, 1);
    escape();
    int earlier_rows = 1;

    std::unique_ptr<FileSizeLimit> limit;
    const fs::path filler = dir / "filler";
    if (tiny.mounted()) {
        // Earlier rows from another copy of the game until the next row
        // would cross into a new page of the file, then fill the disk: the
        // row's first bytes fit, the rest do not.
        relko::SessionLogger other(game->SESSION_NAME(), dir);
        while (earlier_rows < 400) {
            const auto remaining = 4096 - fs::file_size(log_file()) % 4096;
            if (remaining > 8 && remaining < 60) {
                break;
            }
            other.start();
            other.finish("stopped");
            ++earlier_rows;
        }
        std::ofstream out(filler, std::ios::binary);
        const std::string block(512, 'f');
        while (out.write(block.data(), block.size()) && out.flush()) {
        }
    } else {
        std::printf("full disk simulated by a file size limit (no mount here)\n");
        limit = std::make_unique<FileSizeLimit>(fs::file_size(log_file()) + 20);
    }
    const std::string before = read_bytes(log_file());

    play(2, 1);
    escape();
    EXPECT_EQ(read_bytes(log_file()), before) << "a cut row was left in the log";
    play(1, 1);
    escape();
    EXPECT_EQ(read_bytes(log_file()), before);

    if (tiny.mounted()) {
        fs::remove(filler);
    }
    limit.reset();
    play(1);
    escape();
    std::vector<std::tuple<std::string, int, int>> expected(earlier_rows, {"stopped", 0, 0});
    expected[0] = {"stopped", 1, 0};
    expected.push_back({"stopped", 1, 1});
    expected.push_back({"stopped", 1, 0});
    expected.push_back({"stopped", 0, 1});
    expect_log(expected);
    EXPECT_FALSE(game->session_log().has_unwritten_rows());
}

// ---- signals ------------------------------------------------------------------

// A copy of a program in a family folder of its own (the program in game/),
// so that its log (in the family's shared folder beside it) belongs to this
// test alone.
struct InstalledProgram {
    fs::path root;
    fs::path exe;
    fs::path log_file() const {
        return root / "shared" / "session_logs" / "kestro_67_boramnip_sessions.csv";
    }
};

InstalledProgram install(const fs::path& root, const fs::path& program) {
    const fs::path game_dir = root / "game";
    fs::create_directories(game_dir);
    fs::copy_file(program, game_dir / "boramnip");
    fs::create_directory_symlink(BORAMNIP_SOURCE_ASSETS, game_dir / "assets");
    return {root, game_dir / "boramnip"};
}

// Runs the program on the dummy driver, waits for its banner and a moment
// of play, sends `sig` and waits for the end (a minute at most: the guard against a hang).
ChildRun run_and_signal(const fs::path& exe, int sig) {
    ChildProcess child({exe,
                        {},
                        {{"SDL_VIDEODRIVER", "dummy"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         // The per-user fallback folder inside the test's own folder too.
                         {"XDG_DATA_HOME", (exe.parent_path().parent_path() / "home").string()}},
                        ChildErrors::with_output});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<std::chrono::steady_clock::time_point> banner_seen;
    while (!child.ended() && std::chrono::steady_clock::now() < deadline) {
        child.step(std::chrono::milliseconds(20));
        if (!banner_seen && child.output().find("현재 플랫폼") != std::string::npos) {
            banner_seen = std::chrono::steady_clock::now();
        }
        if (banner_seen &&
            std::chrono::steady_clock::now() - *banner_seen > std::chrono::milliseconds(400)) {
            child.signal(sig);
            break;
        }
    }
    return child.wait_for_end(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
}

class SignalTest : public ::testing::TestWithParam<int> {
  protected:
    TempDir temp_{"boramnip-signal"};
    const fs::path& root_ = temp_.path();
};

TEST_P(SignalTest, DuringPlayWritesTheStoppedRowAndExitsWithZero) {
    const InstalledProgram program = install(root_, BORAMNIP_FAULTS_PROGRAM);
    const ChildRun result = run_and_signal(program.exe, GetParam());
    ASSERT_TRUE(result.ended_by_itself) << "no exit within a minute: " << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
    const auto lines = csv_rows(program.log_file());
    ASSERT_EQ(lines.size(), 1u) << result.output;
    const auto fields = csv_fields(lines[0]);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[1], "stopped");
    EXPECT_EQ(std::stoi(fields[7]) + std::stoi(fields[8]), 1) << "the one answer given";
}

TEST_P(SignalTest, OnTheMenuTheRealProgramExitsWithZeroAndWritesNothing) {
    const InstalledProgram program = install(root_, BORAMNIP_PROGRAM);
    const ChildRun result = run_and_signal(program.exe, GetParam());
    ASSERT_TRUE(result.ended_by_itself) << "no exit within a minute: " << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(fs::exists(program.log_file()));
}

INSTANTIATE_TEST_SUITE_P(TermIntAndHup, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// ---- start-up ----------------------------------------------------------------

TEST(StartupTest, WithoutAUsableVideoDriverTheProgramSaysSoAndExitsNonZero) {
    const fs::path root = fresh_temp_dir("boramnip-startup-root");
    const InstalledProgram program = install(root, BORAMNIP_PROGRAM);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
    };
    const std::vector<Case> cases = {
        {"a driver that does not exist", {{"SDL_VIDEODRIVER", "nonesuch"}}},
        // SDL would fall back to its offscreen driver: an invisible game.
        {"no display at all", {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run to its end; a minute is the guard against a hang.
        const ChildRun result = run_child({program.exe, {}, c.env}, std::chrono::seconds(60));
        EXPECT_EQ(result.status, 1) << result.errors;
        // One line of the game's own; the system's libraries may add theirs.
        const std::string line = "보람닢: 게임을 시작할 수 없습니다: ";
        const auto at = result.errors.find(line);
        ASSERT_NE(at, std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find(line, at + 1), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.back(), '\n');
        EXPECT_FALSE(fs::exists(program.log_file()));
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

TEST(StartupTest, OnlyARequestedInvisibleDriverIsTaken) {
    EXPECT_TRUE(invisible_driver_refused("offscreen", nullptr));
    EXPECT_TRUE(invisible_driver_refused("dummy", nullptr));
    EXPECT_TRUE(invisible_driver_refused("offscreen", "x11"));
    EXPECT_FALSE(invisible_driver_refused("dummy", "dummy"));
    EXPECT_FALSE(invisible_driver_refused("offscreen", "wayland,OFFSCREEN"));
    EXPECT_FALSE(invisible_driver_refused("x11", nullptr));
    EXPECT_FALSE(invisible_driver_refused("windows", nullptr));
}

// ---- resources ---------------------------------------------------------------

struct ResourceCase {
    const char* name;
    bool font_missing;
    bool font_garbage;
    bool font_truncated;
};

class BrokenResourcesTest : public FaultsTest, public ::testing::WithParamInterface<ResourceCase> {
  protected:
    void TearDown() override {
        set_resource_base_dir_for_tests(std::nullopt);
        clear_icon_cache();
        FaultsTest::TearDown();
    }
};

// Pictures: missing, empty, garbage, cut short, a folder in a file's place,
// a JPEG under a PNG name; the rest real.
void build_resource_tree(const fs::path& base, const ResourceCase& c) {
    const fs::path real = BORAMNIP_SOURCE_ASSETS;
    const fs::path icons = base / "assets" / "icons";
    fs::create_directories(icons);
    for (const auto& entry : fs::directory_iterator(real / "icons")) {
        if (entry.path().extension() == ".png") {
            fs::copy_file(entry.path(), icons / entry.path().filename());
        }
    }
    fs::remove(icons / "bill_50000.png");
    std::ofstream(icons / "bill_10000.png", std::ios::trunc);
    std::ofstream(icons / "bill_5000.png", std::ios::binary | std::ios::trunc)
        << std::string("\x89PNG\r\n\x1a\n garbage after a real signature", 40);
    const std::string png = read_bytes(real / "icons" / "bill_1000.png");
    std::ofstream(icons / "bill_1000.png", std::ios::binary | std::ios::trunc)
        << png.substr(0, png.size() / 3);
    fs::remove(icons / "coin_500.png");
    fs::create_directory(icons / "coin_500.png");
    std::ofstream(icons / "coin_100.png", std::ios::binary | std::ios::trunc)
        << std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11);

    const fs::path fonts = base / "assets" / "fonts";
    fs::create_directories(fonts);
    const std::string font = read_bytes(real / "fonts" / "malgun.ttf");
    if (c.font_garbage) {
        std::ofstream(fonts / "malgun.ttf", std::ios::binary) << std::string(4096, '\x42');
    } else if (c.font_truncated) {
        std::ofstream(fonts / "malgun.ttf", std::ios::binary) << font.substr(0, font.size() / 50);
    } else if (!c.font_missing) {
        fs::copy_file(real / "fonts" / "malgun.ttf", fonts / "malgun.ttf");
    }
}

TEST_P(BrokenResourcesTest, LeaveAPlayableGame) {
    const fs::path base = log_dir / "resources";
    build_resource_tree(base, GetParam());
    set_resource_base_dir_for_tests(base);
    clear_icon_cache();
    const fs::path logs = log_dir / "logs";
    game.reset();
    game = std::make_unique<Game>();
    log_to(logs);

    // A whole level of counting questions, whose boards show the pictures.
    play(TRIALS_PER_LEVEL, 2);
    move_on();
    ASSERT_EQ(state_name(), "level_complete");
    push_key(SDLK_SPACE);
    frame();
    answer_now(false);
    escape();
    push_key(SDLK_i);  // the guide draws its text too
    frames(3);
    expect_log({{"stopped", 2, 4}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenResourcesTest,
    ::testing::Values(ResourceCase{"BrokenPicturesRealFont", false, false, false},
                      ResourceCase{"BrokenPicturesNoFont", true, false, false},
                      ResourceCase{"BrokenPicturesGarbageFont", false, true, false},
                      ResourceCase{"BrokenPicturesTruncatedFont", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boramnip::testing

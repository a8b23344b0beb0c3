// The program without its assets folder, or with an empty one: it says so
// in Korean (stderr here; a message box too, which finds no display in this
// test) and exits with a non-zero status instead of opening an unplayable
// game in silence.
#include "child_process.h"
#include "game_fixture.h"
#include "platform/asset_check.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;
using relko::testing::ChildRun;
using relko::testing::run_child;
using ::testing::HasSubstr;

class AssetsFolder : public ::testing::Test {
  protected:
    void put(const fs::path& relative) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }
    TempDir temp_{"boramnip-assets"};
    const fs::path& root_ = temp_.path();
};

TEST_F(AssetsFolder, MessageWhenNoneOfTheGamesFilesIsThere) {
    struct Case {
        const char* what;
        std::vector<fs::path> files;
        std::vector<fs::path> folders;
        bool message;
    };
    const std::vector<Case> cases = {
        {"no assets folder", {}, {}, true},
        {"an empty assets folder", {}, {"assets"}, true},
        {"empty picture and font folders", {}, {"assets/icons", "assets/fonts"}, true},
        {"other files only", {"assets/icons/wallet.png", "assets/fonts/OFL.txt"}, {}, true},
        {"a folder under a picture's name", {}, {"assets/icons/coin_10.png"}, true},
        {"one money picture", {"assets/icons/coin_10.png"}, {}, false},
        {"the font only", {"assets/fonts/malgun.ttf"}, {}, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const auto& f : c.files) {
            put(f);
        }
        for (const auto& d : c.folders) {
            fs::create_directories(root_ / d);
        }
        const auto message = missing_assets_message(root_);
        ASSERT_EQ(message.has_value(), c.message) << c.what;
        if (message) {
            EXPECT_THAT(*message, HasSubstr("보람닢을 시작할 수 없습니다")) << c.what;
            EXPECT_THAT(*message, HasSubstr((root_ / "assets").string())) << c.what;
            EXPECT_EQ(message->find('\n'), std::string::npos) << "one line";
        }
    }
    EXPECT_EQ(missing_assets_message(fs::path(BORAMNIP_SOURCE_ASSETS).parent_path()), std::nullopt);
}

// The program on the dummy driver with no display to show a box on, its
// stderr kept. It should be gone at once; a minute is the guard against a
// hang, far beyond any slow or emulated machine.
ChildRun run_program(const fs::path& exe) {
    return run_child({exe,
                      {},
                      {{"SDL_VIDEODRIVER", "dummy"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""}}},
                     std::chrono::seconds(60));
}

TEST_F(AssetsFolder, ProgramWithoutItSaysSoAndExitsNonZero) {
    for (const bool empty_folder : {false, true}) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        if (empty_folder) {
            fs::create_directories(root_ / "assets" / "icons");
        }
        fs::copy_file(BORAMNIP_PROGRAM, root_ / "boramnip");
        const ChildRun run = run_program(root_ / "boramnip");
        EXPECT_TRUE(run.ended_by_itself) << "still running after a minute: " << run.errors;
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_THAT(run.errors, HasSubstr("보람닢을 시작할 수 없습니다")) << empty_folder;
        EXPECT_THAT(run.errors, HasSubstr((root_ / "assets").string())) << empty_folder;
    }
}

}  // namespace
}  // namespace boramnip::testing

// The program without its assets folder, or with an empty one: it says so
// in Korean (stderr here; a message box too, which finds no display in this
// test) and exits with a non-zero status instead of opening an unplayable
// game in silence.
#include "asset_check.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;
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

struct ProgramRun {
    int status = -1;  // exit status, or minus the signal
    std::string err;
    double seconds = 0;
};

// The program on the dummy driver with no display to show a box on, its
// stderr kept; killed after 10 s.
ProgramRun run_program(const fs::path& exe) {
    int err[2];
    if (pipe(err) != 0) {
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        close(err[0]);
        close(err[1]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    ProgramRun run;
    const auto deadline = start + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            char buf[512];
            const ssize_t n = read(err[0], buf, sizeof buf);
            if (n > 0) {
                run.err.append(buf, static_cast<std::size_t>(n));
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // What is still in the pipe.
            for (char buf[512];;) {
                const ssize_t n = read(err[0], buf, sizeof buf);
                if (n <= 0) {
                    break;
                }
                run.err.append(buf, static_cast<std::size_t>(n));
            }
            close(err[0]);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return run;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(err[0]);
    run.err += "\n(killed: still running after 10 s)";
    return run;
}

TEST_F(AssetsFolder, ProgramWithoutItSaysSoAndExitsNonZero) {
    for (const bool empty_folder : {false, true}) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        if (empty_folder) {
            fs::create_directories(root_ / "assets" / "icons");
        }
        fs::copy_file(BORAMNIP_PROGRAM, root_ / "boramnip");
        const ProgramRun run = run_program(root_ / "boramnip");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr("보람닢을 시작할 수 없습니다")) << empty_folder;
        EXPECT_THAT(run.err, HasSubstr((root_ / "assets").string())) << empty_folder;
        EXPECT_LT(run.seconds, 5.0);
    }
}

}  // namespace
}  // namespace boramnip::testing

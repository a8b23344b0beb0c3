// Where the session log goes, chosen at the platform's edge: a family
// folder beside the program when it has one and can be written, else the
// per-user data folder; nothing is made beside an installed program, and
// the check of the family folder opens nothing another program put there.
#include "platform/session_log_folder.h"

#include "file_bytes.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#ifdef __linux__
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace boramnip {
namespace {

namespace fs = std::filesystem;
using relko::testing::read_bytes;
using relko::testing::write_bytes;

TEST(DefaultSessionLogPlace, IsAnAbsoluteFolderNamedSessionLogs) {
    const relko::SessionLogPlace place = default_session_log_place({"relko", "log_test"});
    EXPECT_TRUE(place.dir.is_absolute()) << place.dir;
    EXPECT_EQ(place.dir.filename(), "session_logs");
}

#ifdef __linux__
constexpr const char* kForeign = "someone else's file\n";

// The per-user folder in the test's own folder ($XDG_DATA_HOME, as the
// system names it on Linux).
class LogFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        write_bytes(root_ / "foreign.txt", kForeign);
        // A hang shows as a failure, not as a test that never ends. Five
        // minutes: a test of many flushed writes on a machine whose disk is
        // busy with others' writes takes far longer than on a quiet one.
        alarm(300);
    }
    void TearDown() override { alarm(0); }

    relko::testing::TempDir temp_{"log_folder"};
    const fs::path& root_ = temp_.path();
};

// The write probe and everything else the logger makes beside the log have
// names no other program can foresee: a link or a FIFO under the old probe
// name is never opened, cut or removed.
TEST_F(LogFolderTest, TheFamilyFolderProbeFollowsNoLinkAndOpensNoFifo) {
    const fs::path family = root_ / "family";
    fs::create_directories(family / "game");
    const fs::path logs = family / "shared" / "session_logs";
    fs::create_directories(logs);
    fs::create_symlink(root_ / "foreign.txt", logs / ".write_probe");
    ASSERT_EQ(mkfifo((logs / ".write_probe.fifo").c_str(), 0644), 0);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);

    const relko::SessionLogPlace place = session_log_place(family / "game", {"relko", "t"});
    EXPECT_EQ(place.dir, logs);
    EXPECT_EQ(place.fallback, root_ / "data" / "relko" / "t" / "session_logs");
    EXPECT_EQ(read_bytes(root_ / "foreign.txt"), kForeign);
    EXPECT_TRUE(fs::is_symlink(logs / ".write_probe"));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(logs)) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{".write_probe", ".write_probe.fifo"}));
}

TEST_F(LogFolderTest, AnInstalledCopyLogsToThePerUserFolderOnly) {
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    const fs::path user = root_ / "data" / "relko" / "t" / "session_logs";
    struct Case {
        const char* what;
        fs::path program_dir;
        fs::path dir;
        std::optional<fs::path> fallback;
    };
    const Case cases[] = {
        {"the portable family folder", root_ / "family" / "game",
         root_ / "family" / "shared" / "session_logs", user},
        {"the same with a trailing separator", root_ / "family" / "game" / "",
         root_ / "family" / "shared" / "session_logs", user},
        {"under a system prefix", root_ / "usr" / "games", user, std::nullopt},
        {"an unpacked package", root_ / "unpacked" / "usr" / "games", user, std::nullopt},
        {"the Windows installer's folder", root_ / "Programs" / "boramnip", user, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const relko::SessionLogPlace place = session_log_place(c.program_dir, {"relko", "t"});
        EXPECT_EQ(place.dir, c.dir);
        EXPECT_EQ(place.fallback, c.fallback);
    }
    EXPECT_FALSE(fs::exists(root_ / "usr")) << "a folder made under the prefix";
    EXPECT_FALSE(fs::exists(root_ / "unpacked"));
    EXPECT_FALSE(fs::exists(root_ / "Programs"));

    // A family folder that cannot hold the shared folder: the per-user one.
    fs::create_directories(root_ / "ro" / "game");
    write_bytes(root_ / "ro" / "shared", "a file in the folder's place");
    EXPECT_EQ(session_log_place(root_ / "ro" / "game", {"relko", "t"}).dir, user);
}

#endif

}  // namespace
}  // namespace boramnip

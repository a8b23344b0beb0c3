#include "shared/utf8_path.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Hangul survives both ways on every system, and a file made under the
// converted name is found again by it (on Windows a plain string would
// have gone through the code page and named another file).
TEST(Utf8Path, HangulSurvivesTheRoundTripAndNamesTheSameFile) {
    const std::string name = "보람닢 자료";
    const fs::path path = relko::path_from_utf8(name);
    EXPECT_EQ(path, fs::path(u8"보람닢 자료"));
    EXPECT_EQ(relko::path_to_utf8(path), name);
    EXPECT_EQ(relko::path_to_utf8(relko::path_from_utf8("")), "");

    const relko::testing::TempDir temp("boramnip-utf8");
    const fs::path& dir = temp.path();
    std::ofstream(dir / path) << "x";
    EXPECT_TRUE(fs::exists(relko::path_from_utf8(relko::path_to_utf8(dir) + "/" + name)));
}

}  // namespace

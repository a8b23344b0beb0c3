// A fresh folder under the temporary folder for one test, removed with all
// it holds when the test is done.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace relko::testing {

inline std::filesystem::path fresh_temp_dir(const std::string& stem) {
    std::random_device seed;
    auto dir = std::filesystem::temp_directory_path() /
               (stem + "-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    return dir;
}

class TempDir {
  public:
    explicit TempDir(const std::string& stem) : path_(fresh_temp_dir(stem)) {}
    ~TempDir() {
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Left in place, for a look after a failure.
    void keep() { kept_ = true; }

  private:
    std::filesystem::path path_;
    bool kept_ = false;
};

}  // namespace relko::testing

#include "platform/resources.h"

#include "shared/utf8_path.h"

#include <SDL.h>

#include <memory>
#include <system_error>
#include <utility>

namespace boramnip {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& base_dir_override() {
    static std::optional<fs::path> dir;
    return dir;
}

struct SdlFree {
    void operator()(char* p) const { SDL_free(p); }
};

}  // namespace

// The build tree, a portable folder and the Windows installer keep the
// assets beside the program; an installed tree (/usr, an unpacked package,
// an AppImage) keeps them in its data folder, found from the program's
// folder by a relative path so that the tree works wherever it lies.
fs::path resource_base_for(const fs::path& program_dir) {
    std::error_code ec;
    if (fs::is_directory(program_dir / "assets", ec)) {
        return program_dir;
    }
    const fs::path installed =
        (program_dir / fs::path(BORAMNIP_DATA_FROM_PROGRAM_DIR)).lexically_normal();
    if (fs::is_directory(installed / "assets", ec)) {
        return installed;
    }
    return program_dir;
}

// Asked anew on every call.
fs::path resource_base_dir() {
    if (base_dir_override()) {
        return *base_dir_override();
    }
    if (const std::unique_ptr<char, SdlFree> base{SDL_GetBasePath()}) {
        return resource_base_for(relko::path_from_utf8(base.get()));
    }
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path(".") : cwd;
}

void set_resource_base_dir_for_tests(std::optional<fs::path> dir) {
    base_dir_override() = std::move(dir);
}

fs::path get_resource_path(const fs::path& relative_path) {
    return resource_base_dir() / relative_path;
}

}  // namespace boramnip

// File paths to and from UTF-8 text. A path built from a plain string, or
// read back with string(), goes through the Windows code page, which has no
// room for Hangul; the u8 forms keep every character on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace relko {

inline std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

inline std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

}  // namespace relko

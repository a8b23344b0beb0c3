#include "platform/font_lookup.h"

#include "shared/utf8_path.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>
#include <type_traits>
#include <vector>

#if defined(__EMSCRIPTEN__)
// The browser has no installed fonts that a native library could open.
#elif defined(_WIN32)
#include "shared/windows_api.h"
#elif defined(__APPLE__)
// Nothing beyond the standard library: the font folders are scanned.
#elif defined(__linux__)
#include <fontconfig/fontconfig.h>
#endif

namespace boramnip {

namespace fs = std::filesystem;

std::string normalise_family_name(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        if (std::isspace(c)) {
            continue;
        }
        out.push_back(static_cast<char>(c < 0x80 ? std::tolower(c) : c));
    }
    return out;
}

namespace {

[[maybe_unused]] bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

[[maybe_unused]] std::optional<fs::path> first_existing(const std::vector<fs::path>& candidates) {
    for (const auto& p : candidates) {
        if (is_file(p)) {
            return p;
        }
    }
    return std::nullopt;
}

}  // namespace

#if defined(__EMSCRIPTEN__)

std::optional<fs::path> find_system_font(const std::string&) {
    return std::nullopt;
}
std::optional<fs::path> default_system_font() {
    return std::nullopt;
}

#elif defined(_WIN32)

namespace {

fs::path windows_fonts_dir() {
    wchar_t buffer[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        return fs::path(L"C:\\Windows\\Fonts");
    }
    return fs::path(buffer) / L"Fonts";
}

struct RegKeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegKeyPtr = std::unique_ptr<std::remove_pointer_t<HKEY>, RegKeyCloser>;

// "Malgun Gothic & Malgun Gothic Semilight (TrueType)" names the families
// "Malgun Gothic" and "Malgun Gothic Semilight".
bool value_name_has_family(const std::wstring& value_name, const std::string& wanted) {
    std::string names = relko::path_to_utf8(fs::path(value_name));
    if (const auto paren = names.find('('); paren != std::string::npos) {
        names.resize(paren);
    }
    std::size_t start = 0;
    while (start <= names.size()) {
        const auto amp = names.find('&', start);
        const auto end = amp == std::string::npos ? names.size() : amp;
        if (normalise_family_name(names.substr(start, end - start)) == wanted) {
            return true;
        }
        if (amp == std::string::npos) {
            break;
        }
        start = amp + 1;
    }
    return false;
}

}  // namespace

// Installed fonts are listed in the registry by family name, with the file
// name (relative to the fonts folder) or a full path as the value.
std::optional<fs::path> find_system_font(const std::string& family) {
    const std::string wanted = normalise_family_name(family);
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                      0, KEY_READ, &raw) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const RegKeyPtr key(raw);
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD name_len = 512;
        wchar_t data[MAX_PATH + 1];
        DWORD data_bytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG rc = RegEnumValueW(key.get(), i, name, &name_len, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &data_bytes);
        if (rc == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (rc != ERROR_SUCCESS || type != REG_SZ) {
            continue;
        }
        data[data_bytes / sizeof(wchar_t)] = L'\0';
        if (!value_name_has_family(std::wstring(name, name_len), wanted)) {
            continue;
        }
        fs::path file(data);
        if (file.is_relative()) {
            file = windows_fonts_dir() / file;
        }
        if (is_file(file)) {
            return file;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> default_system_font() {
    const fs::path dir = windows_fonts_dir();
    return first_existing({dir / L"segoeui.ttf", dir / L"arial.ttf", dir / L"tahoma.ttf"});
}

#elif defined(__APPLE__)

// Not exercised by any test on these machines: macOS keeps its fonts in a
// few folders, and the file names of the families this game asks for
// ("AppleGothic.ttf") equal the family names once normalised.
namespace {

const std::vector<fs::path>& mac_font_dirs() {
    static const std::vector<fs::path> dirs = {
        "/System/Library/Fonts", "/System/Library/Fonts/Supplemental", "/Library/Fonts"};
    return dirs;
}

bool is_font_extension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

}  // namespace

std::optional<fs::path> find_system_font(const std::string& family) {
    const std::string wanted = normalise_family_name(family);
    for (const auto& dir : mac_font_dirs()) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (is_font_extension(p) && normalise_family_name(p.stem().string()) == wanted &&
                is_file(p)) {
                return p;
            }
        }
    }
    return std::nullopt;
}

std::optional<fs::path> default_system_font() {
    return first_existing({"/System/Library/Fonts/Helvetica.ttc",
                           "/System/Library/Fonts/Supplemental/Arial.ttf",
                           "/Library/Fonts/Arial.ttf"});
}

#elif defined(__linux__)

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string fc_string(const FcChar8* s) {
    return std::string(reinterpret_cast<const char*>(s));
}

bool has_family(FcPattern* font, const std::string& wanted) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (normalise_family_name(fc_string(name)) == wanted) {
            return true;
        }
    }
    return false;
}

// Fontconfig's best match for the pattern. With `wanted_family`, only a
// match of that very family counts: the best match for an unknown family
// is merely some other font.
std::optional<fs::path> best_match(FcPattern* pattern, const std::string* wanted_family) {
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern) == FcFalse) {
        return std::nullopt;
    }
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    const PatternPtr font(FcFontMatch(nullptr, pattern, &result));
    if (!font || result != FcResultMatch) {
        return std::nullopt;
    }
    if (wanted_family != nullptr && !has_family(font.get(), *wanted_family)) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    fs::path p = relko::path_from_utf8(reinterpret_cast<const char*>(file));
    if (!is_file(p)) {
        return std::nullopt;
    }
    return p;
}

}  // namespace

std::optional<fs::path> find_system_font(const std::string& family) {
    const PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return std::nullopt;
    }
    if (FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str())) == FcFalse) {
        return std::nullopt;
    }
    const std::string wanted = normalise_family_name(family);
    return best_match(pattern.get(), &wanted);
}

// Fontconfig's best match for an empty pattern is some Latin font even
// where a Korean one is installed: ask for the game's language.
std::optional<fs::path> default_system_font() {
    const PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ko")));
    if (!pattern) {
        return std::nullopt;
    }
    return best_match(pattern.get(), nullptr);
}

#else

std::optional<fs::path> find_system_font(const std::string&) {
    return std::nullopt;
}
std::optional<fs::path> default_system_font() {
    return std::nullopt;
}

#endif

}  // namespace boramnip

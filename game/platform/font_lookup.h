// Installed system fonts, found by family name through the platform's own
// font service. Used only when the game's own font file cannot be opened.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace boramnip {

// The file of an installed font whose family name equals `family`, with
// case and spaces ignored ("notosanscjkkr" finds "Noto Sans CJK KR").
// Empty when no such family is installed (or the platform has no system
// fonts, as in the browser).
std::optional<std::filesystem::path> find_system_font(const std::string& family);

// The file of the system's default font for Korean text; the last resort
// before a font without a face. Where no installed font covers Korean, the
// system's plain default, without Hangul.
std::optional<std::filesystem::path> default_system_font();

// Lower case without blanks: the form family names are compared in.
std::string normalise_family_name(const std::string& name);

}  // namespace boramnip

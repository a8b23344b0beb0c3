// Where the game's files are at run time: the folder that holds its assets
// folder (pictures and font), beside the program or in an installed tree.
#pragma once

#include <filesystem>
#include <optional>

namespace boramnip {

// The folder that holds the game's assets folder at run time.
std::filesystem::path resource_base_dir();
// The same for a program in `program_dir`: that folder when the assets lie
// beside the program, else the installed data folder relative to it.
std::filesystem::path resource_base_for(const std::filesystem::path& program_dir);
std::filesystem::path get_resource_path(const std::filesystem::path& relative_path);
// Test hook: makes resource_base_dir() return `dir` (std::nullopt restores
// the real lookup).
void set_resource_base_dir_for_tests(std::optional<std::filesystem::path> dir);

}  // namespace boramnip

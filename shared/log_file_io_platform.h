// The seam between log_io's common part (log_file_io.cpp) and the file of
// each platform (log_file_io_posix.cpp, log_file_io_windows.cpp): what the
// common part asks of the platform, and what it gives back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shared/log_file_io.h"

namespace relko::log_io::platform {

enum class Made { made, exists, failed };

// Puts `file` in place complete with `text` unless a file of that name
// exists. The temporary file is named after `temp_owner` (`file` when
// empty); `error` says why when it fails.
Made make_complete(const std::filesystem::path& file, std::string_view text,
                   const std::filesystem::path& temp_owner, std::string& error);

// A log that does not exist yet, made complete with its header and the
// lines; `again` is set when another program made it first, to append to
// theirs instead. (Common to both platforms.)
IoStatus make_new_log(const std::filesystem::path& file, std::string_view header,
                      std::string_view lines, const std::filesystem::path& temp_owner, bool& again);

}  // namespace relko::log_io::platform

// Which folder the game's session log goes to, chosen where the platform
// is known: a family folder beside the program when it has one, else the
// per-user data folder the system names.
#pragma once

#include "shared/session_log_folders.h"

#include <filesystem>

namespace boramnip {

// Where a program in `program_dir` logs. The per-user folder is the data
// folder's <org>/<app>/session_logs ($XDG_DATA_HOME or ~/.local/share on
// Linux, %APPDATA% on Windows). A program whose folder is named
// "game" sits in a family folder and logs to <family>/shared/session_logs
// when that can be written, with the per-user folder as its fallback; any
// other program (an installed copy) logs to the per-user folder and never
// makes a folder beside itself.
relko::SessionLogPlace session_log_place(const std::filesystem::path& program_dir,
                                         const relko::LogFolderNames& names);
// The same for the running program.
relko::SessionLogPlace default_session_log_place(const relko::LogFolderNames& names);

}  // namespace boramnip

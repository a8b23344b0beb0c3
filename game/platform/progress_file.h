// How far a player's last game got, in a small CSV file in the player's
// folder: a header and one row, the level as the screen counts it (from
// 1), whether it was finished (1) or not (0), and when it was noted.
#pragma once

#include "content/player_progress.h"
#include "shared/session_log_schema.h"

#include <optional>
#include <string>
#include <string_view>

namespace boramnip {

// The header line, with its CR LF.
inline constexpr std::string_view PROGRESS_HEADER = "level,level_finished,noted_at\r\n";

struct NotedProgress {
    LevelReached reached;
    relko::LogTime noted_at{};
};

std::string progress_file_text(const NotedProgress& progress);

// Nothing when the text is not such a file.
std::optional<NotedProgress> read_progress_file(std::string_view text);

}  // namespace boramnip

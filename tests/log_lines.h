// A session log as the tests read it: its header from the schema, its lines
// (each must end with CR LF), its rows (the lines after the header) and the
// fields of a row (split at every comma: the game's values never need
// quotes).
#pragma once

#include "file_bytes.h"
#include "shared/session_log_schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace relko::testing {

inline const std::string kSessionLogHeader{relko::kSessionLogHeader};

// The lines of `text` without their CR LF. A last line without one is a
// failure of the test, and is given as it is so that it shows.
inline std::vector<std::string> crlf_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "a line without its end: " << text.substr(at);
            lines.emplace_back(text.substr(at));
            break;
        }
        lines.emplace_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The rows of a log's text: its lines after the first (the header).
inline std::vector<std::string> log_rows(std::string_view text) {
    std::vector<std::string> lines = crlf_lines(text);
    if (!lines.empty()) {
        lines.erase(lines.begin());
    }
    return lines;
}

// The rows of a log file; none when there is no file.
inline std::vector<std::string> csv_rows(const std::filesystem::path& file) {
    return log_rows(read_bytes(file));
}

inline std::vector<std::string> csv_fields(std::string_view row) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const auto comma = row.find(',', start);
        fields.emplace_back(row.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

}  // namespace relko::testing

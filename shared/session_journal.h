// The journal's text. A journal stands for rows not yet in the log: the
// open session's "stopped" row and rows whose write failed. Its first line
// names the format, the second the size the log had when the journal was
// written, the third the journals it replaces; the rows follow.
//
// Rows are appended only after a journal names them, and a row found in the
// log past that size was appended already: so a recovery that dies between
// its append and its removal of the journal does not append twice. A
// journal that had to move to the other folder, or could not be removed
// after its rows were written (a folder turned read-only), is named by its
// successor, so that it never comes back as a row; a successor without rows
// stays as long as such a journal does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

// The journal's part of its file name, sixteen hexadecimal digits.
inline constexpr std::size_t kJournalIdLength = 16;

bool is_journal_id(std::string_view id);

struct Journal {
    std::uint64_t log_size = 0;
    std::vector<std::string> replaces;
    std::vector<std::string> rows;
};

std::string journal_text(std::uint64_t log_size, const std::vector<std::string>& replaces,
                         std::string_view rows);

// Nothing when `text` is not a whole journal of this format.
std::optional<Journal> parse_journal(std::string_view text);

// The rows of a journal as one text, as the log takes them.
std::string joined_rows(const Journal& journal);

}  // namespace relko

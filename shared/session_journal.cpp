#include "shared/session_journal.h"

#include <charconv>

namespace relko {

namespace {

constexpr std::string_view kJournalMagic = "relko-session-journal 1\n";

}  // namespace

bool is_journal_id(std::string_view id) {
    return id.size() == kJournalIdLength &&
           id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string journal_text(std::uint64_t log_size, const std::vector<std::string>& replaces,
                         std::string_view rows) {
    std::string text(kJournalMagic);
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, log_size);
    text.append(buf, result.ptr);
    text += '\n';
    for (const std::string& id : replaces) {
        text += id;
        text += ' ';
    }
    text += '\n';
    text += rows;
    return text;
}

std::optional<Journal> parse_journal(std::string_view text) {
    if (text.substr(0, kJournalMagic.size()) != kJournalMagic) {
        return std::nullopt;
    }
    text.remove_prefix(kJournalMagic.size());
    const auto eol = text.find('\n');
    if (eol == std::string_view::npos) {
        return std::nullopt;
    }
    Journal journal;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + eol, journal.log_size);
    if (ec != std::errc() || ptr != text.data() + eol) {
        return std::nullopt;
    }
    text.remove_prefix(eol + 1);
    const auto replaces_end = text.find('\n');
    if (replaces_end == std::string_view::npos) {
        return std::nullopt;
    }
    for (std::string_view ids = text.substr(0, replaces_end); !ids.empty();) {
        const auto space = ids.find(' ');
        const std::string_view id = ids.substr(0, space);
        if (!is_journal_id(id)) {
            return std::nullopt;
        }
        journal.replaces.emplace_back(id);
        ids.remove_prefix(space == std::string_view::npos ? ids.size() : space + 1);
    }
    text.remove_prefix(replaces_end + 1);
    // Rows end with CR LF; a field may hold a quoted line end, so a row
    // ends at a CR LF outside quotes.
    while (!text.empty()) {
        bool quoted = false;
        std::size_t end = std::string_view::npos;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"') {
                quoted = !quoted;
            } else if (!quoted && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                end = i + 2;
                break;
            }
        }
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        journal.rows.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return journal;
}

std::string joined_rows(const Journal& journal) {
    std::string rows;
    for (const std::string& row : journal.rows) {
        rows += row;
    }
    return rows;
}

}  // namespace relko

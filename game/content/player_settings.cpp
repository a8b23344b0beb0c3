/*
 * Writes a player's settings as a small CSV text and reads them back. Reading is strict about the
 * header, row shape and known values, and any breach rejects the whole text instead of returning
 * partly read settings.
 */
#include "content/player_settings.h"

namespace boramnip {

namespace {

constexpr std::string_view kHeader = "setting,value\r\n";
constexpr std::string_view kReadEveryQuestion = "read_every_question";

}  // namespace

std::string settings_text(const PlayerSettings& settings) {
    std::string text(kHeader);
    text += kReadEveryQuestion;
    text += settings.read_every_question ? ",1\r\n" : ",0\r\n";
    return text;
}

std::optional<PlayerSettings> read_settings_text(std::string_view text) {
    if (!text.starts_with(kHeader)) {
        return std::nullopt;
    }
    text.remove_prefix(kHeader.size());
    PlayerSettings settings;
    bool read_every_question_seen = false;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            return std::nullopt;  // cut short
        }
        const std::string_view row = text.substr(0, end);
        text.remove_prefix(end + 2);
        const std::size_t comma = row.find(',');
        // A row needs a name and exactly one comma. This is checked before the name is looked at,
        // so a malformed row of an unknown setting also rejects the text.
        if (comma == std::string_view::npos || comma == 0 ||
            row.find(',', comma + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view name = row.substr(0, comma);
        const std::string_view value = row.substr(comma + 1);
        if (name != kReadEveryQuestion) {
            continue;
        }
        // A repeated row is refused even when both values agree.
        if (read_every_question_seen || (value != "0" && value != "1")) {
            return std::nullopt;
        }
        read_every_question_seen = true;
        settings.read_every_question = value == "1";
    }
    // The header alone, or with only unknown settings, does not count as kept settings.
    if (!read_every_question_seen) {
        return std::nullopt;
    }
    return settings;
}

}  // namespace boramnip

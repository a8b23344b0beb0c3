#include "shared/session_row.h"

#include <charconv>

namespace relko {

namespace {

void append_field(std::string& line, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

void append_integer(std::string& line, long long value) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, result.ptr);
}

}  // namespace

std::string local_stamp(LocalTime time) {
    return log_time_text(
        LogTime{std::chrono::floor<std::chrono::seconds>(time).time_since_epoch()});
}

std::string csv_field(std::string_view field) {
    std::string out;
    append_field(out, field);
    return out;
}

std::string session_row_text(const SessionRowValues& values) {
    std::string line;
    // Column by column in the schema's order.
    for (std::size_t i = 0; i < kSessionColumnCount; ++i) {
        if (i > 0) {
            line += ',';
        }
        switch (static_cast<SessionColumn>(i)) {
            case SessionColumn::game:
                append_field(line, values.game);
                break;
            case SessionColumn::status:
                append_field(line, values.status);
                break;
            case SessionColumn::started_at:
                line += local_stamp(values.started_at);
                break;
            case SessionColumn::ended_at:
                line += local_stamp(values.ended_at);
                break;
            case SessionColumn::duration_seconds:
                append_integer(
                    line,
                    std::chrono::duration_cast<std::chrono::seconds>(values.duration).count());
                break;
            case SessionColumn::language:
                append_field(line, values.language);
                break;
            default:  // the six counters, in their order
                append_integer(line, values.counters[static_cast<SessionCounter>(
                                         i - column_index(SessionColumn::levels_cleared))]);
                break;
        }
    }
    line += "\r\n";
    return line;
}

}  // namespace relko

#include "shared/session_summary_json.h"

namespace relko {

namespace {

JsonValue optional_json(const std::optional<long long>& value) {
    return value ? JsonValue(*value) : JsonValue();
}

JsonValue total_json(const PlayTotal& total, const char* day_key) {
    return JsonObject{{day_key, log_day_text(total.day)},
                      {"sessions", total.sessions},
                      {"seconds", total.seconds}};
}

const char* end_name(SessionEnd end) {
    switch (end) {
        case SessionEnd::completed:
            return "completed";
        case SessionEnd::stopped:
            return "stopped";
        case SessionEnd::other:
            break;
    }
    return "other";
}

}  // namespace

JsonValue session_row_json(const SessionRow& row) {
    const auto share = row.right_share();
    return JsonObject{{"startedAt", log_time_text(row.started_at)},
                      {"status", end_name(row.end)},
                      {"durationSeconds", optional_json(row.duration_seconds)},
                      {"levels", row.levels},
                      {"correct", row.correct},
                      {"wrong", row.wrong},
                      {"score", row.score},
                      {"rightShare", share ? JsonValue(*share) : JsonValue()}};
}

JsonValue session_summary_json(const SessionLogSummary& summary, std::size_t recent_sessions) {
    JsonArray recent;
    const std::size_t first =
        summary.rows.size() > recent_sessions ? summary.rows.size() - recent_sessions : 0;
    for (std::size_t i = first; i < summary.rows.size(); ++i) {
        recent.push_back(session_row_json(summary.rows[i]));
    }
    JsonArray days;
    for (const PlayTotal& day : summary.days) {
        days.push_back(total_json(day, "date"));
    }
    JsonArray weeks;
    for (const PlayTotal& week : summary.weeks) {
        weeks.push_back(total_json(week, "weekStart"));
    }
    const SessionRow* latest = summary.latest();
    return JsonObject{{"today", log_day_text(summary.today)},
                      {"sessions", summary.sessions},
                      {"completed", summary.completed},
                      {"stopped", summary.stopped},
                      {"seconds", summary.seconds},
                      {"unknownDurations", summary.unknown_durations},
                      {"unreadableRows", summary.unreadable_rows},
                      {"otherGameRows", summary.other_game_rows},
                      {"lastSevenDays", total_json(summary.last_seven_days, "from")},
                      {"latest", latest ? session_row_json(*latest) : JsonValue()},
                      {"recent", std::move(recent)},
                      {"days", std::move(days)},
                      {"weeks", std::move(weeks)}};
}

}  // namespace relko

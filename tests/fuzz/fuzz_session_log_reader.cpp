// The session log reader over arbitrary bytes: it never fails, never loops,
// and what it sums up holds together: every session counted once by its
// end, the days' and weeks' totals adding up to the whole, every known
// length within bounds, every share between 0 and 1; and the view's JSON
// is always valid JSON in the page's form. Read in parts (cut where the
// bytes themselves say), the reading is that of the whole.

#include "records/records_view.h"
#include "shared/session_log_reader.h"
#include "strict_json.h"

#include <cstdlib>
#include <string_view>

namespace {

using namespace std::chrono;

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view csv(reinterpret_cast<const char*>(bytes), size);
    const relko::LogDay today = sys_days(year_month_day{year(2025), month(3), day(18)});
    const relko::SessionLogReading reading = boramnip::read_records(csv, today);
    const relko::SessionLogSummary& s = reading.summary;

    check(s.rows.size() == static_cast<std::size_t>(s.sessions));
    int others = 0;
    int unknown = 0;
    long long seconds = 0;
    for (const relko::SessionRow& row : s.rows) {
        others += row.end == relko::SessionEnd::other ? 1 : 0;
        if (row.duration_seconds) {
            check(*row.duration_seconds >= 0 &&
                  *row.duration_seconds <= relko::kLongestSessionSeconds);
            seconds += *row.duration_seconds;
        } else {
            ++unknown;
        }
        check(row.correct >= 0 && row.wrong >= 0 && row.levels >= 0);
        if (const auto share = row.right_share()) {
            check(*share >= 0.0 && *share <= 1.0);
        }
    }
    check(s.completed + s.stopped + others == s.sessions);
    check(unknown == s.unknown_durations && seconds == s.seconds);

    auto sums = [](const std::vector<relko::PlayTotal>& totals) {
        std::pair<int, long long> sum{0, 0};
        for (const relko::PlayTotal& t : totals) {
            sum.first += t.sessions;
            sum.second += t.seconds;
        }
        return sum;
    };
    check(sums(s.days) == std::make_pair(s.sessions, s.seconds));
    check(sums(s.weeks) == std::make_pair(s.sessions, s.seconds));
    check(s.last_seven_days.sessions <= s.sessions && s.last_seven_days.seconds <= s.seconds);
    if (reading.kind == relko::SessionLogKind::not_a_session_log) {
        check(s.sessions == 0);
    }

    const std::string view = boramnip::records_view_json(reading);
    boramnip::fuzz::Parsed parsed;
    check(boramnip::fuzz::StrictJson::parse(view, parsed));

    // Parts of 1 to 64 bytes, each length taken from the byte it starts at.
    relko::SessionLogReader reader(boramnip::records_query(today));
    std::size_t at = 0;
    while (at < csv.size()) {
        const std::size_t length = 1 + static_cast<unsigned char>(csv[at]) % 64;
        reader.feed(csv.substr(at, length));
        at += length;
    }
    check(boramnip::records_view_json(reader.finish()) == view);
    return 0;
}

// The desktop builds' clock: the C++ library's system clock and the C
// library's time zone, both 64-bit on the 64-bit systems the family
// builds for.
#include "shared/local_clock.h"

#include <ctime>

namespace relko {

static_assert(sizeof(std::time_t) >= 8, "a 32-bit time_t runs out in 2038");

using namespace std::chrono;

UtcTime utc_now() {
    return time_point_cast<milliseconds>(system_clock::now());
}

LocalTime local_time_of(UtcTime moment) {
    const sys_seconds whole = floor<seconds>(moment);
    const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm tm{};
#ifdef _WIN32
    if (localtime_s(&tm, &t) != 0) {
        return LocalTime{moment.time_since_epoch()};  // beyond the year 3000: as UTC
    }
#else
    if (localtime_r(&t, &tm) == nullptr) {
        return LocalTime{moment.time_since_epoch()};
    }
#endif
    const local_days day{year(tm.tm_year + 1900) / month(static_cast<unsigned>(tm.tm_mon + 1)) /
                         static_cast<unsigned>(tm.tm_mday)};
    return LocalTime{day + hours(tm.tm_hour) + minutes(tm.tm_min) + seconds(tm.tm_sec) +
                     (moment - whole)};
}

}  // namespace relko

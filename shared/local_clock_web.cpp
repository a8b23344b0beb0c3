// The browser build's clock. Its C library has a 32-bit time_t: its
// time(), clock_gettime(CLOCK_REALTIME) and localtime_r() wrap to 1901 on
// 2038-01-19. The page's Date has no such limit: the moment comes from
// Date.now() as a double, and the zone's offset at that moment from the
// Date itself.
#include "shared/local_clock.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace {

// Minutes east of UTC at `ms`, summer time included (Date's own sign is the
// other way round).
EM_JS(int, relko_zone_offset_minutes, (double ms), {
    const offset = new Date(ms).getTimezoneOffset();
    return Number.isFinite(offset) ? -offset : 0;
});

}  // namespace

namespace relko {

using namespace std::chrono;

UtcTime utc_now() {
    return UtcTime{milliseconds(static_cast<long long>(std::floor(emscripten_date_now())))};
}

LocalTime local_time_of(UtcTime moment) {
    const double ms = static_cast<double>(moment.time_since_epoch().count());
    return LocalTime{moment.time_since_epoch() + minutes(relko_zone_offset_minutes(ms))};
}

}  // namespace relko

// The local wall-clock time, in 64 bits on every build: the moments a
// session log stamps stay right past 2038-01-19, where a 32-bit time_t (the
// browser build's) runs out. One file per platform behind this header.
#pragma once

#include <chrono>

namespace relko {

// A local wall-clock time, without a zone, to the millisecond.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;
// A moment, to the millisecond since 1970 UTC.
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The local time of `moment` in the system's time zone, as the system
// reads it (its summer time included).
LocalTime local_time_of(UtcTime moment);

// The system's wall clock now.
UtcTime utc_now();

inline LocalTime local_now() {
    return local_time_of(utc_now());
}

}  // namespace relko

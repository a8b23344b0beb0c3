// Local calendar time of a moment, on every platform the family builds for.
#pragma once

#include <ctime>

namespace relko {

inline std::tm local_time(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

}  // namespace relko

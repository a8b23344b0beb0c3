// One session's row of the log as the logger writes it: the values of the
// columns, in the schema's order, as one CSV line ending with CR LF.
#pragma once

#include "shared/local_clock.h"
#include "shared/session_log_schema.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace relko {

// The six counters of a session, each 0 until counted.
class SessionCounters {
  public:
    long long operator[](SessionCounter counter) const {
        return values_[static_cast<std::size_t>(counter)];
    }
    long long& operator[](SessionCounter counter) {
        return values_[static_cast<std::size_t>(counter)];
    }
    bool operator==(const SessionCounters&) const = default;

  private:
    std::array<long long, kSessionCounterCount> values_{};
};

struct SessionRowValues {
    std::string_view game;
    std::string_view status;
    LocalTime started_at;
    LocalTime ended_at;
    // Whole seconds, the fraction dropped.
    std::chrono::milliseconds duration;
    std::string_view language;
    SessionCounters counters;
};

// The row, CR LF included. Stamps are the local times to whole seconds,
// the fractions dropped.
std::string session_row_text(const SessionRowValues& values);

// One CSV field as the log writes it: as it is, or, when it holds a comma,
// a double quote, a CR or an LF, in double quotes with each quote doubled.
std::string csv_field(std::string_view field);

// The stamp of a local time in the log's form, the fraction dropped.
std::string local_stamp(LocalTime time);

}  // namespace relko

// Time as the session log tests set it: the true time passes for the wall
// clock and the monotonic one alike; the wall clock reads it shifted by
// `wall_shift`, as after someone set the computer's clock.
#pragma once

#include "shared/shared_session_logger.h"

#include <chrono>
#include <memory>

namespace relko::testing {

// A local wall-clock time, built without the system's time zone.
inline LocalTime local(int y, unsigned m, unsigned d, int hour, int minute, int second,
                       std::chrono::milliseconds extra = std::chrono::milliseconds(0)) {
    using namespace std::chrono;
    return LocalTime{local_days{year(y) / month(m) / day(d)} + hours(hour) + minutes(minute) +
                     seconds(second) + extra};
}

class TestClock {
  public:
    explicit TestClock(LocalTime start) : now_(start), reading_(std::make_shared<Reading>(*this)) {}
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // Time passes: the wall clock and the monotonic one move together.
    void pass(std::chrono::milliseconds time) {
        now_ += time;
        steady_ += time;
    }
    void pass_until(LocalTime time) { pass(time - now_); }
    // The tests go on at another time of day or year (a later start of the
    // program): the wall clock jumps there, the monotonic one stands.
    void set(LocalTime time) { now_ = time; }
    LocalTime now() const { return now_; }

    // Added to what the wall clock reads, as after someone set the
    // computer's clock.
    std::chrono::milliseconds wall_shift{};

    // A clock for a logger that reads this one.
    std::shared_ptr<const SessionClock> shared() const { return reading_; }

  private:
    class Reading final : public SessionClock {
      public:
        explicit Reading(const TestClock& clock) : clock_(clock) {}
        LocalTime local_now() const override { return clock_.now_ + clock_.wall_shift; }
        std::chrono::steady_clock::time_point steady_now() const override { return clock_.steady_; }

      private:
        const TestClock& clock_;
    };

    LocalTime now_;
    // Anywhere on the monotonic clock.
    std::chrono::steady_clock::time_point steady_ =
        std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
    std::shared_ptr<const Reading> reading_;
};

}  // namespace relko::testing

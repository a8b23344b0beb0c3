// The time a session was in use, for its duration: the time from its start
// to its end, where a stretch without any input longer than
// kLongestPause counts as kLongestPause. A game left on a question for a
// night is five minutes of play, not ten hours. Read on a clock that only
// moves forward, so that a wall clock set back or forward changes nothing.
#pragma once

#include <algorithm>
#include <chrono>

namespace relko {

inline constexpr std::chrono::minutes kLongestPause{5};

class TimeInUse {
  public:
    using Clock = std::chrono::steady_clock;

    // A session starting at `at` (the start is input too).
    void start(Clock::time_point at) {
        counted_ = Clock::duration::zero();
        last_input_ = at;
    }

    // The player gave the game a command at `at`.
    void input(Clock::time_point at) {
        counted_ = until(at);
        last_input_ = std::max(last_input_, at);
    }

    // The time in use from the start to `end`.
    Clock::duration until(Clock::time_point end) const {
        const Clock::duration since = std::max(end - last_input_, Clock::duration::zero());
        return counted_ + std::min<Clock::duration>(since, kLongestPause);
    }

  private:
    Clock::time_point last_input_{};
    Clock::duration counted_{};
};

}  // namespace relko

// The session log's time without files: the duration's rule (time in use,
// pauses of more than five minutes counted as five) and the wall clock in
// 64 bits, past 2038.
#include "shared/local_clock.h"
#include "shared/time_in_use.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using relko::TimeInUse;

// Each case runs on its own TimeInUse, and the total is the sum of the gaps between start, inputs
// and end, each gap capped at 300 s. The long pause mid-game gives 100 s, then 300 s for the hour,
// then 10 s and 10 s: 420 s in all.
TEST(TimeInUseTest, APauseLongerThanFiveMinutesCountsAsFive) {
    struct Case {
        const char* what;
        // Offsets are from the start, not from the previous input, so {1min, 2min, 150s} with an
        // end at 3min has gaps of 60, 60, 30 and 30 s.
        std::vector<seconds> inputs;  // after the start
        seconds end;
        seconds in_use;
    };
    // The last two rows guard time that runs backwards. After inputs at 100 s and 50 s, an end at
    // 110 s must add 10 s, not 60 s. An end at 150 s after an input at 200 s must leave the 200 s
    // already counted.
    const Case cases[] = {
        {"no input, a short session", {}, 4min, 4min},
        {"no input, exactly the longest pause", {}, 5min, 5min},
        {"no input, left for a night", {}, 10h, 5min},
        {"answers close together", {1min, 2min, 150s}, 3min, 3min},
        {"a long pause before the first answer", {400s}, 410s, 310s},
        {"a long pause mid-game, then more play",
         {100s, 100s + 1h, 100s + 1h + 10s},
         100s + 1h + 20s,
         100s + 5min + 20s},
        {"a long pause after the last answer", {30s}, 30s + 8h, 30s + 5min},
        {"an input read out of order counts nothing twice", {100s, 50s}, 110s, 110s},
        {"the end before a later input (a checkpoint)", {100s, 200s}, 150s, 200s},
    };
    // The start lies well away from the clock's epoch, so counting from zero instead of from
    // start() would fail the short cases.
    const TimeInUse::Clock::time_point start = TimeInUse::Clock::time_point{} + 1000h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeInUse time;
        time.start(start);
        for (seconds at : c.inputs) {
            time.input(start + at);
        }
        EXPECT_EQ(duration_cast<seconds>(time.until(start + c.end)), c.in_use);
    }

    // A new session counts from nothing.
    TimeInUse time;
    time.start(start);
    time.input(start + 3min);
    // This second start() has to drop the 3 minutes counted so far as well as the last input. A
    // kept total would give 190 s or more instead of 10 s.
    time.start(start + 1h);
    EXPECT_EQ(time.until(start + 1h + 10s), 10s);
}

// Moments past the end of a 32-bit time_t (2038-01-19T03:14:07 UTC) and of
// an unsigned one (2106-02-07T06:28:15 UTC).
const std::vector<relko::UtcTime> kFarMoments = {
    relko::UtcTime{sys_days{2038y / January / 19} + 3h + 14min + 8s},
    relko::UtcTime{sys_days{2038y / July / 1} + 12h},
    relko::UtcTime{sys_days{2100y / January / 1}},
    relko::UtcTime{sys_days{2106y / February / 7} + 6h + 28min + 16s + 250ms},
};

// The machine's zone is unknown here, so the test bounds the offset between local time and UTC
// instead of naming it. A moment wrapped at 32 bits would land about 136 years away, far outside
// 14 hours.
TEST(LocalClockTest, FarMomentsKeepTheirDateInAnyZone) {
    for (const relko::UtcTime moment : kFarMoments) {
        const auto offset =
            relko::local_time_of(moment).time_since_epoch() - moment.time_since_epoch();
        EXPECT_LE(abs(offset), 14h) << "a moment of " << moment.time_since_epoch().count()
                                    << " ms came back " << offset.count() << " ms away";
        // Zone offsets are whole minutes at these dates, so the remainder must be zero. Losing the
        // 250 ms of the last moment would leave -250 ms here.
        EXPECT_EQ(offset % 1min, 0ms) << "the fraction of a second is kept";
    }
}

#ifndef _WIN32
// Zones set through TZ, as the C library reads them; restored afterwards.
class ZoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            // The value is copied because a later setenv may invalidate the pointer that getenv
            // returned.
            saved_ = tz;
        }
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Without this call the C library could go on using the test's zone after TZ is put back.
        tzset();
    }
    static void use_zone(const char* tz) {
        setenv("TZ", tz, 1);
        // POSIX lets some conversions skip reading TZ themselves, so the new zone is loaded
        // explicitly before any of them runs.
        tzset();
    }

  private:
    // Empty optional means TZ was not set at all, which TearDown restores with unsetenv; a TZ set
    // to an empty string is kept as such.
    std::optional<std::string> saved_;
};

TEST_F(ZoneTest, FarMomentsInKnownZones) {
    struct Case {
        const char* tz;
        relko::UtcTime moment;
        relko::LocalTime local;
    };
    // The sign in a TZ string is reversed: KST-9 is nine hours ahead of UTC, so 03:14:08 becomes
    // 12:14:08. In the EST5EDT rows, July is four hours behind (12:00 to 08:00) and January five,
    // which moves midnight of 1 January 2100 to 19:00 on the day before.
    const Case cases[] = {
        {"UTC0", kFarMoments[0],
         relko::LocalTime{local_days{2038y / January / 19} + 3h + 14min + 8s}},
        {"KST-9", kFarMoments[0],
         relko::LocalTime{local_days{2038y / January / 19} + 12h + 14min + 8s}},
        {"KST-9", kFarMoments[3],
         relko::LocalTime{local_days{2106y / February / 7} + 15h + 28min + 16s + 250ms}},
        // Summer time by rule, far beyond any table of changes.
        {"EST5EDT,M3.2.0,M11.1.0", kFarMoments[1],
         relko::LocalTime{local_days{2038y / July / 1} + 8h}},
        {"EST5EDT,M3.2.0,M11.1.0", kFarMoments[2],
         relko::LocalTime{local_days{2099y / December / 31} + 19h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        use_zone(c.tz);
        EXPECT_EQ(relko::local_time_of(c.moment), c.local);
    }
}
#endif

}  // namespace

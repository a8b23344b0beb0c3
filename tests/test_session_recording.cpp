// The play core's sessions as the log writes them, with no window: commands
// to the core, the core to the recorder, the recorder to the logger, on a
// clock the test moves. The duration is the time in use, whichever command
// kept the game in use.
#include "app/session_log_recorder.h"
#include "core/play_core.h"
#include "log_test_support.h"
#include "question_settle.h"
#include "scripted_level_source.h"
#include "temp_dir.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using namespace std::chrono_literals;
using relko::testing::csv_fields;
using relko::testing::csv_rows;
using relko::testing::local;

// Two levels of four questions; option 1 is always right.
std::vector<ScriptedLevel> two_levels() {
    std::vector<ScriptedLevel> levels(2);
    for (ScriptedLevel& level : levels) {
        for (const char* prompt : {"a", "b", "c", "d"}) {
            level.trials.push_back(scripted_trial(prompt));
        }
    }
    return levels;
}

class SessionRecordingTest : public ::testing::Test {
  protected:
    static constexpr int kFeedbackFrames = 3;

    relko::testing::TempDir temp_{"session_recording"};
    relko::testing::TestClock clock_{local(2025, 3, 14, 10, 0, 0)};
    SessionLogRecorder recorder_{
        std::make_unique<relko::SessionLogger>("g", temp_.path(), std::nullopt, clock_.shared())};
    PlayCore core_{std::make_unique<ScriptedLevelSource>(two_levels()),
                   recorder_,
                   layout_for_screen({1440, 900}),
                   1,
                   kFeedbackFrames,
                   "ko"};

    // After `thinking`, the player answers (rightly); the toast runs out.
    void answer_after(std::chrono::milliseconds thinking) {
        clock_.pass(thinking);
        let_question_settle(core_);
        ASSERT_TRUE(core_.apply(Command::answer(1)));
        for (int i = 0; i < kFeedbackFrames; ++i) {
            core_.tick();
        }
    }
    std::vector<std::string> row() const {
        const auto rows = csv_rows(recorder_.logger().log_file());
        return rows.empty() ? std::vector<std::string>{} : csv_fields(rows.back());
    }
};

TEST_F(SessionRecordingTest, ASlowSteadyGameCountsAllItsTime) {
    ASSERT_TRUE(core_.apply(Command::start()));
    for (int i = 0; i < 4; ++i) {
        answer_after(4min);  // slow, but never five minutes without a command
    }
    ASSERT_EQ(core_.view().state, PlayState::LevelComplete);
    clock_.pass(3min);
    ASSERT_TRUE(core_.apply(Command::next()));
    clock_.pass(3min);
    ASSERT_TRUE(core_.apply(Command::focus(relko::FocusMove::Down)));  // still reading
    answer_after(3min);
    clock_.pass(1min);
    ASSERT_TRUE(core_.apply(Command::back()));
    const auto fields = row();
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[3], "2025-03-14T10:26:00");
    EXPECT_EQ(fields[4], std::to_string(26 * 60)) << "every stretch was under five minutes";
}

TEST_F(SessionRecordingTest, AGameLeftOnAQuestionCountsFiveMinutesOfIt) {
    ASSERT_TRUE(core_.apply(Command::start()));
    answer_after(30s);
    clock_.pass(10h);  // the tab left open on the next question overnight
    answer_after(20s);
    clock_.pass(2min);
    ASSERT_TRUE(core_.apply(Command::quit()));
    const auto fields = row();
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[2], "2025-03-14T10:00:00");
    EXPECT_EQ(fields[3], "2025-03-14T20:02:50") << "the stamps as read";
    EXPECT_EQ(fields[4], std::to_string(30 + 5 * 60 + 2 * 60)) << "30 s, 5 min, 2 min";
}

}  // namespace
}  // namespace boramnip::testing

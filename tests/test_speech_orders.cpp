// The hand-over between the frame's thread and a speech worker: only the
// latest order counts, the status follows the latest order, and a reading
// that takes too long to start shows the message.
#include "platform/speech_orders.h"

#include <gtest/gtest.h>

#include <chrono>

namespace boramnip {
namespace {

using namespace std::chrono_literals;
using Kind = SpeechOrder::Kind;

TEST(SpeechOrdersTest, OnlyTheLatestOrderIsTaken) {
    SpeechOrders orders;
    EXPECT_EQ(orders.take().kind, Kind::None);
    orders.say({"하나."});
    orders.say({"둘."});
    EXPECT_TRUE(orders.newer_waiting());
    const SpeechOrder order = orders.take();
    EXPECT_EQ(order.kind, Kind::Say);
    EXPECT_EQ(order.sentences, std::vector<std::string>{"둘."});
    EXPECT_FALSE(orders.newer_waiting());
    EXPECT_EQ(orders.take().kind, Kind::None);

    orders.say({"셋."});
    orders.stop();
    EXPECT_EQ(orders.take().kind, Kind::Stop);
    orders.say({"넷."});
    orders.quit();
    EXPECT_EQ(orders.take().kind, Kind::Quit);
    EXPECT_EQ(orders.take().kind, Kind::Quit);
}

TEST(SpeechOrdersTest, TheStatusFollowsTheLatestOrder) {
    SpeechOrders orders;
    EXPECT_EQ(orders.status().state, SpeechState::Idle);
    orders.say({"하나."});
    EXPECT_EQ(orders.status().state, SpeechState::Starting);
    // The worker's news of an older order does not hide a newer one.
    orders.report(SpeechState::Unavailable);
    EXPECT_EQ(orders.status().state, SpeechState::Starting);
    (void)orders.take();
    orders.report(SpeechState::Speaking);
    EXPECT_EQ(orders.status().state, SpeechState::Speaking);
    EXPECT_EQ(orders.status().message(), "");
    orders.stop();
    EXPECT_EQ(orders.status().state, SpeechState::Idle);

    (void)orders.take();
    orders.report(SpeechState::Unavailable);
    EXPECT_EQ(orders.status().message(), "이 기기에서는 읽어 줄 수 없습니다");
    // A stop leaves the message up; the next reading tries again.
    orders.stop();
    EXPECT_EQ(orders.status().state, SpeechState::Unavailable);
    orders.say({"둘."});
    EXPECT_EQ(orders.status().state, SpeechState::Starting);

    orders.fail();
    EXPECT_EQ(orders.status().state, SpeechState::Unavailable);
    EXPECT_EQ(orders.take().kind, Kind::None);
}

TEST(SpeechOrdersTest, AReadingThatDoesNotStartInTimeShowsTheMessage) {
    auto now = std::chrono::steady_clock::time_point();
    SpeechOrders orders(10s, [&now] { return now; });
    orders.say({"하나."});
    now += 9s;
    EXPECT_EQ(orders.status().state, SpeechState::Starting);
    now += 1s;
    EXPECT_EQ(orders.status().state, SpeechState::Unavailable);
    // Should the voice answer after all, the reading goes on.
    (void)orders.take();
    orders.report(SpeechState::Speaking);
    EXPECT_EQ(orders.status().state, SpeechState::Speaking);
    // Each reading has its own time.
    orders.say({"둘."});
    now += 5s;
    EXPECT_EQ(orders.status().state, SpeechState::Starting);
}

}  // namespace
}  // namespace boramnip

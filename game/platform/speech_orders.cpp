/*
 * Holds one pending order and one state under a mutex, between the game's thread and the worker.
 * say and stop overwrite the order and set the state at once; the worker goes through take, report
 * and done. Quitting is a flag apart from the order, so a later say cannot undo it.
 */
#include "platform/speech_orders.h"

#include <utility>

namespace boramnip {

SpeechOrders::SpeechOrders(std::chrono::milliseconds give_up, Clock now)
    : give_up_(give_up), now_(std::move(now)) {}

void SpeechOrders::say(std::vector<std::string> sentences) {
    const auto now = now_();
    const std::lock_guard lock(mutex_);
    pending_.kind = SpeechOrder::Kind::Say;
    pending_.sentences = std::move(sentences);
    state_ = SpeechState::Starting;
    starting_since_ = now;
}

void SpeechOrders::stop() {
    const std::lock_guard lock(mutex_);
    pending_.kind = SpeechOrder::Kind::Stop;
    pending_.sentences.clear();
    // The message stays up until the next try.
    if (state_ != SpeechState::Unavailable) {
        state_ = SpeechState::Idle;
    }
}

SpeechStatus SpeechOrders::status() const {
    const auto now = now_();
    const std::lock_guard lock(mutex_);
    // Worked out on each read and never stored: with 10 s, a read after 9.9 s gives Starting,
    // after 10 s Unavailable, and a late report of Speaking still shows.
    if (state_ == SpeechState::Starting && now - starting_since_ >= give_up_) {
        return {SpeechState::Unavailable};
    }
    return {state_};
}

bool SpeechOrders::quit() {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    return busy_;
}

SpeechOrder SpeechOrders::take() {
    const std::lock_guard lock(mutex_);
    if (quit_) {
        busy_ = true;
        return {SpeechOrder::Kind::Quit, {}};
    }
    SpeechOrder order = std::exchange(pending_, SpeechOrder{});
    busy_ = order.kind != SpeechOrder::Kind::None;
    return order;
}

void SpeechOrders::done() {
    const std::lock_guard lock(mutex_);
    busy_ = false;
}

bool SpeechOrders::newer_waiting() const {
    const std::lock_guard lock(mutex_);
    return quit_ || pending_.kind != SpeechOrder::Kind::None;
}

void SpeechOrders::report(SpeechState state) {
    const std::lock_guard lock(mutex_);
    // Otherwise an Idle from the old reading would overwrite the Starting a newer say has just
    // set.
    if (quit_ || pending_.kind != SpeechOrder::Kind::None) {
        return;
    }
    state_ = state;
}

void SpeechOrders::fail() {
    const std::lock_guard lock(mutex_);
    pending_ = SpeechOrder{};
    state_ = SpeechState::Unavailable;
}

}  // namespace boramnip

// What the game last asked a speech worker thread for, and the status it
// reports back: the frame's thread hands orders over here and reads the
// status, never waiting on anything but this object's short lock (the
// worker never holds it while talking to a voice). Only the latest order
// counts: a new `say` replaces one the worker has not taken yet.
#pragma once

#include "platform/speech.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace boramnip {

struct SpeechOrder {
    enum class Kind { None, Say, Stop, Quit };
    Kind kind = Kind::None;
    std::vector<std::string> sentences;  // for Say
};

class SpeechOrders {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // A reading still starting after `give_up` shows as unavailable: a
    // speech service that takes that long to answer, if it ever does, is
    // of no use to a player waiting for it. `now` is the clock.
    explicit SpeechOrders(std::chrono::milliseconds give_up = std::chrono::seconds(10),
                          Clock now = std::chrono::steady_clock::now);

    // The frame's side.
    void say(std::vector<std::string> sentences);
    void stop();
    SpeechStatus status() const;
    // Asks the worker to end; true if it is inside a call to its voice now
    // (then it may not come back soon, and the caller should not wait).
    bool quit();

    // The worker's side. The latest order, or None; the worker counts as
    // busy from taking an order that is not None until `done`.
    SpeechOrder take();
    void done();
    // Whether an order came after the last one taken: the worker stops
    // sending the rest of an old order when it did.
    bool newer_waiting() const;
    // The worker's status, unless a newer order waits: then the status
    // stays what that order set until the worker reaches it.
    void report(SpeechState state);
    // The worker cannot run at all: every order is dropped, unavailable.
    void fail();

  private:
    const std::chrono::milliseconds give_up_;
    const Clock now_;
    std::chrono::steady_clock::time_point starting_since_;
    mutable std::mutex mutex_;
    SpeechOrder pending_;
    bool quit_ = false;
    bool busy_ = false;
    SpeechState state_ = SpeechState::Idle;
};

}  // namespace boramnip

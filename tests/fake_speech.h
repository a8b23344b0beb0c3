// A scripted stand-in for the platform's voice, for tests of what the game
// asks to be read and when: it keeps every reading and stop, and answers
// with the status the test sets.
#pragma once

#include "platform/speech.h"

#include <string>
#include <utility>
#include <vector>

namespace boramnip::testing {

class FakeSpeech final : public Speech {
  public:
    std::vector<std::vector<std::string>> readings;  // every `say`, in order
    int stops = 0;
    // The status a reading leads to: Speaking, or Unavailable for a device
    // without a Korean voice.
    SpeechState after_say = SpeechState::Speaking;
    SpeechState state = SpeechState::Idle;

    void say(std::vector<std::string> sentences) override {
        readings.push_back(std::move(sentences));
        state = after_say;
    }
    void stop() override {
        ++stops;
        if (state != SpeechState::Unavailable) {
            state = SpeechState::Idle;
        }
    }
    SpeechStatus status() const override { return {state}; }
    // The reading ends by itself.
    void finish() {
        if (state == SpeechState::Speaking) {
            state = SpeechState::Idle;
        }
    }
};

}  // namespace boramnip::testing

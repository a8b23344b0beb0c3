// A session recorder that writes down what the play core asks of it, for
// the core's tests: "start ko", "right 1", "wrong 1", "help", "finish stopped".
#pragma once

#include "core/session_recorder.h"

#include <optional>
#include <string>
#include <vector>

namespace boramnip::testing {

class Journal : public SessionRecorder {
  public:
    std::vector<std::string> calls;
    void started(std::string_view language) override {
        calls.push_back("start " + std::string(language));
    }
    void answered(bool correct, int score) override {
        calls.push_back(std::string(correct ? "right " : "wrong ") + std::to_string(score));
    }
    void helped() override { calls.push_back("help"); }
    std::optional<std::string> finished(std::string_view status) override {
        calls.push_back("finish " + std::string(status));
        return elsewhere;
    }
    void player_acted() override { ++inputs; }
    std::optional<std::string> elsewhere;  // what the next finish says
    int inputs = 0;                        // commands that acted in an open session
};

}  // namespace boramnip::testing

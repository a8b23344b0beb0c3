// Reading aloud on Linux: speech-dispatcher through libspeechd, in Korean
// (language "ko"), from a worker thread of its own. The dispatcher is
// reached on the first `say` (started by libspeechd when it is not running
// and autospawn is on); no dispatcher, no Korean voice in any of its
// modules, a dispatcher that does not answer in time, or a connection lost
// while reading make the status unavailable, and the next `say` tries again.
#pragma once

#include "platform/speech.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace boramnip {

struct SpeechDispatcherOptions {
    // The dispatcher's Unix socket; none: libspeechd's default address
    // ($SPEECHD_ADDRESS, else the user's runtime folder).
    std::optional<std::string> unix_socket;
    // Whether libspeechd may start a dispatcher that is not running.
    bool autospawn = true;
    // How long a reading may take to start before the status says
    // unavailable (the reading still starts should the dispatcher answer).
    std::chrono::milliseconds give_up = std::chrono::seconds(10);
};

class SpeechDispatcherSpeech final : public Speech {
  public:
    explicit SpeechDispatcherSpeech(SpeechDispatcherOptions options = {});
    // Ends the worker; one stuck in a call to an unanswering dispatcher is
    // left to finish on its own rather than waited for.
    ~SpeechDispatcherSpeech() override;
    SpeechDispatcherSpeech(const SpeechDispatcherSpeech&) = delete;
    SpeechDispatcherSpeech& operator=(const SpeechDispatcherSpeech&) = delete;

    void say(std::vector<std::string> sentences) override;
    void stop() override;
    SpeechStatus status() const override;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace boramnip

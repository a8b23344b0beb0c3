// Reading aloud on Windows: SAPI 5's voice (ISpVoice) with a Korean voice
// (Heami with the Korean language pack), from a worker thread of its own
// that owns COM. Without a Korean voice the status is unavailable, as it is
// under Wine, which has none.
#pragma once

#include "platform/speech.h"

#include <memory>
#include <thread>

namespace boramnip {

class SapiSpeech final : public Speech {
  public:
    SapiSpeech();
    // Ends the worker; one stuck inside SAPI is left to finish on its own.
    ~SapiSpeech() override;
    SapiSpeech(const SapiSpeech&) = delete;
    SapiSpeech& operator=(const SapiSpeech&) = delete;

    void say(std::vector<std::string> sentences) override;
    void stop() override;
    SpeechStatus status() const override;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace boramnip

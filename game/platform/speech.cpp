/*
 * Chooses the voice engine at compile time, testing the same macros in the same order for the
 * include and for the factory, and falls back to a voice that ignores orders and reports itself
 * unavailable.
 */
#include "platform/speech.h"

#include "content/language.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web_speech.h"
#elif defined(_WIN32)
#include "platform/sapi_speech.h"
#elif defined(BORAMNIP_HAVE_SPEECHD)
#include "platform/speech_dispatcher.h"
#endif

namespace boramnip {

std::string_view SpeechStatus::message() const {
    return state == SpeechState::Unavailable ? SPEECH_UNAVAILABLE_TEXT : std::string_view();
}

namespace {

class UnavailableSpeech final : public Speech {
  public:
    // Dropping the sentences leaves the status alone, so asking again never passes through
    // Starting.
    void say(std::vector<std::string> /*sentences*/) override {}
    void stop() override {}
    SpeechStatus status() const override { return {SpeechState::Unavailable}; }
};

}  // namespace

std::unique_ptr<Speech> make_unavailable_speech() {
    return std::make_unique<UnavailableSpeech>();
}

std::unique_ptr<Speech> make_platform_speech() {
#if defined(__EMSCRIPTEN__)
    return make_web_speech();
#elif defined(_WIN32)
    return std::make_unique<SapiSpeech>();
#elif defined(BORAMNIP_HAVE_SPEECHD)
    return std::make_unique<SpeechDispatcherSpeech>();
#else
    return make_unavailable_speech();
#endif
}

}  // namespace boramnip

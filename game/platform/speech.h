// Reading aloud: the one interface to the platform's Korean voice. The game
// says what to read; the engine behind it (speech-dispatcher on Linux,
// SAPI on Windows, the page's Web Speech in the browser) speaks off the
// frame loop, so no call here ever waits for the voice, the speech service
// or a connection to it. A device without a Korean voice, without the
// service, or one that lost it, says so in its status; the game goes on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

enum class SpeechState {
    Idle,         // nothing being read
    Starting,     // asked to read; the voice is being reached
    Speaking,     // reading
    Unavailable,  // no Korean voice or no speech service here
};

struct SpeechStatus {
    SpeechState state = SpeechState::Idle;
    // What the screen shows for it: SPEECH_UNAVAILABLE_TEXT when
    // unavailable, else nothing.
    std::string_view message() const;
    friend bool operator==(const SpeechStatus&, const SpeechStatus&) = default;
};

class Speech {
  public:
    virtual ~Speech() = default;
    // Stops what is being read and reads these sentences in Korean, one
    // after the other. Returns at once. Asking again after the status said
    // unavailable tries the voice again.
    virtual void say(std::vector<std::string> sentences) = 0;
    // Stops reading. Returns at once.
    virtual void stop() = 0;
    virtual SpeechStatus status() const = 0;
};

// This platform's voice: speech-dispatcher, SAPI or the page's Web Speech,
// or, where the build has none, one that is always unavailable. Nothing is
// connected or loaded before the first `say`.
std::unique_ptr<Speech> make_platform_speech();

// A voice that is never there, for builds without a speech engine.
std::unique_ptr<Speech> make_unavailable_speech();

}  // namespace boramnip

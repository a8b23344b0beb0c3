// Between the game and the platform's voice: the game's orders handed on,
// the voice made at the first reading (nothing is connected before), and
// what the voice says of itself handed back, every frame. No call here
// waits for the voice.
#pragma once

#include "app/choice_game.h"
#include "platform/speech.h"

#include <functional>
#include <memory>

namespace boramnip {

class SpeechRelay {
  public:
    using MakeSpeech = std::function<std::unique_ptr<Speech>()>;
    // `make`: the voice, made when the first reading is asked for.
    explicit SpeechRelay(MakeSpeech make = make_platform_speech) : make_(std::move(make)) {}

    // This voice from now on (a test's).
    void use(std::unique_ptr<Speech> speech) { speech_ = std::move(speech); }
    // One frame's orders and the voice's status.
    void pass(ChoiceGame& game);

  private:
    MakeSpeech make_;
    std::unique_ptr<Speech> speech_;
};

}  // namespace boramnip

/*
 * Takes the game's pending speech order, if there is one, passes it to the voice, then reports
 * whether that voice is unavailable.
 */
#include "sdl/speech_relay.h"

namespace boramnip {

void SpeechRelay::pass(ChoiceGame& game) {
    if (auto order = game.take_speech_order()) {
        // A stop order alone makes no voice.
        if (!speech_ && !order->stop_only() && make_) {
            speech_ = make_();
        }
        if (speech_) {
            if (order->stop_only()) {
                speech_->stop();
            } else {
                speech_->say(std::move(order->sentences));
            }
        }
    }
    if (speech_) {
        game.note_speech_unavailable(speech_->status().state == SpeechState::Unavailable);
    }
}

}  // namespace boramnip

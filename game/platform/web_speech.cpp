/*
 * Hands the Speech calls to the page functions of web_page_glue.h and turns the page's status
 * number into a SpeechState; it keeps no state, so each status() asks the page afresh.
 */
#include "platform/web_speech.h"

#include "platform/web_page_glue.h"

#include <algorithm>
#include <string>

namespace boramnip {

namespace {

class WebSpeech final : public Speech {
  public:
    void say(std::vector<std::string> sentences) override {
        // One sentence a line: a line break inside one would split it.
        std::string lines;
        for (std::string& sentence : sentences) {
            // The sentences came by value, so they can be changed in place.
            std::replace(sentence.begin(), sentence.end(), '\n', ' ');
            lines.append(sentence).append("\n");
        }
        page_speech_speak(lines);
    }

    void stop() override { page_speech_stop(); }

    SpeechStatus status() const override {
        switch (page_speech_status()) {
            case 0:
                return {SpeechState::Idle};
            case 1:
                return {SpeechState::Starting};
            case 2:
                return {SpeechState::Speaking};
            // 3, and any number not named above, counts as unavailable.
            default:
                return {SpeechState::Unavailable};
        }
    }
};

}  // namespace

std::unique_ptr<Speech> make_web_speech() {
    return std::make_unique<WebSpeech>();
}

}  // namespace boramnip

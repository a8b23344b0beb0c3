// Reading aloud through SAPI: the calls return at once whatever the voice
// does, and without a Korean voice (as under Wine) the status gives the
// message and nothing else changes.
#include "platform/sapi_speech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace boramnip {
namespace {

TEST(SapiSpeechTest, ReadsInKoreanOrSaysItCannot) {
    SapiSpeech speech;
    EXPECT_EQ(speech.status().state, SpeechState::Idle);
    const std::vector<std::string> question{"모두 얼마일까요?", "첫째, 이만 천 원."};
    speech.say(question);
    // A run of frames asking for the status, reading again and stopping.
    for (int frame = 0; frame < 300; ++frame) {
        (void)speech.status();
        if (frame % 100 == 50) {
            speech.say(question);
        }
    }
    speech.say(question);
    // A minute guards against a hang; it measures nothing.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (speech.status().state == SpeechState::Starting &&
           std::chrono::steady_clock::now() < guard) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const SpeechStatus status = speech.status();
    if (status.state == SpeechState::Unavailable) {
        EXPECT_EQ(status.message(), "이 기기에서는 읽어 줄 수 없습니다");
    } else {
        // A machine with a Korean voice reads; a stop ends it.
        EXPECT_TRUE(status.state == SpeechState::Speaking || status.state == SpeechState::Idle);
        speech.stop();
        EXPECT_EQ(speech.status().state, SpeechState::Idle);
    }
}

}  // namespace
}  // namespace boramnip

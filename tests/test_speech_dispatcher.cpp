// Reading aloud through speech-dispatcher, against a scripted dispatcher on
// a socket of the test's own: the words arrive in Korean and in order, a
// new reading or a stop cancels the old one, and a missing, voiceless,
// unanswering or vanished dispatcher gives the message without ever holding
// up the caller.
#include "platform/speech_dispatcher.h"
#include "scripted_speech_dispatcher.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace boramnip {
namespace {

using testing::ScriptedSpeechDispatcher;
using testing::SpokenMessage;

// Waits for what happens on other threads; a minute guards against a hang
// and is no measure of anything.
bool eventually(const std::function<bool()>& done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string> texts(const std::vector<SpokenMessage>& messages) {
    std::vector<std::string> out;
    for (const SpokenMessage& message : messages) {
        out.push_back(message.text);
    }
    return out;
}

const std::vector<std::string> QUESTION{"모두 얼마일까요?", "만 원짜리 두 장, 천 원짜리 한 장.",
                                        "첫째, 이만 천 원.", "둘째, 이만 육천 원."};

class SpeechDispatcherTest : public ::testing::Test {
  protected:
    SpeechDispatcherSpeech speech_for(const ScriptedSpeechDispatcher& dispatcher) {
        return SpeechDispatcherSpeech({dispatcher.socket_path(), false});
    }
    SpeechState state(const Speech& speech) { return speech.status().state; }

    relko::testing::TempDir dir_{"boramnip-speech"};
};

TEST_F(SpeechDispatcherTest, TheWordsArriveInKoreanInOrderAndTheReadingEnds) {
    ScriptedSpeechDispatcher dispatcher(dir_.path(), {});
    SpeechDispatcherSpeech speech = speech_for(dispatcher);
    // Nothing is reached before the first reading.
    EXPECT_EQ(state(speech), SpeechState::Idle);
    EXPECT_EQ(dispatcher.connections(), 0);

    speech.say(QUESTION);
    ASSERT_TRUE(eventually([&] { return dispatcher.messages().size() == QUESTION.size(); }));
    const std::vector<SpokenMessage> messages = dispatcher.messages();
    EXPECT_EQ(texts(messages), QUESTION);
    for (const SpokenMessage& message : messages) {
        EXPECT_EQ(message.language, "ko") << message.text;
    }
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Speaking; }));
    EXPECT_EQ(speech.status().message(), "");

    // Reading on until the last sentence ends.
    dispatcher.end_message(messages[0].id);
    dispatcher.end_message(messages[1].id);
    dispatcher.end_message(messages[2].id);
    EXPECT_EQ(state(speech), SpeechState::Speaking);
    dispatcher.end_message(messages.back().id);
    EXPECT_TRUE(eventually([&] { return state(speech) == SpeechState::Idle; }));
    EXPECT_EQ(dispatcher.connections(), 1);
}

TEST_F(SpeechDispatcherTest, ANewReadingOrAStopCancelsTheOldOne) {
    ScriptedSpeechDispatcher dispatcher(dir_.path(), {});
    SpeechDispatcherSpeech speech = speech_for(dispatcher);
    speech.say({"첫째, 이만 천 원."});
    ASSERT_TRUE(eventually([&] { return dispatcher.messages().size() == 1; }));
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Speaking; }));

    speech.say({"맞았습니다."});
    ASSERT_TRUE(eventually([&] { return dispatcher.messages().size() == 2; }));
    EXPECT_EQ(dispatcher.messages().back().text, "맞았습니다.");
    // The cancel went out after the first reading and before the second.
    const std::vector<std::string> commands = dispatcher.commands();
    const auto speaks = std::count(commands.begin(), commands.end(), "SPEAK");
    ASSERT_EQ(speaks, 2);
    const auto second_speak = std::find(std::find(commands.begin(), commands.end(), "SPEAK") + 1,
                                        commands.end(), "SPEAK");
    EXPECT_NE(std::find(std::find(commands.begin(), commands.end(), "SPEAK"), second_speak,
                        "CANCEL SELF"),
              second_speak);
    // The first reading's cancelled message does not end the second.
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Speaking; }));

    speech.stop();
    EXPECT_EQ(state(speech), SpeechState::Idle);
    ASSERT_TRUE(eventually([&] {
        const std::vector<std::string> now = dispatcher.commands();
        return std::count(now.begin(), now.end(), "CANCEL SELF") >= 3;
    }));
    EXPECT_EQ(state(speech), SpeechState::Idle);
}

TEST_F(SpeechDispatcherTest, AModuleWithKoreanIsChosenAndNoKoreanAnywhereGivesTheMessage) {
    ScriptedSpeechDispatcher::Options options;
    options.modules = {{"pico", {{"en-US", "en-US"}}}, {"espeak-ng", {{"Korean", "ko"}}}};
    {
        ScriptedSpeechDispatcher dispatcher(dir_.path(), options);
        SpeechDispatcherSpeech speech = speech_for(dispatcher);
        speech.say({"맞았습니다."});
        ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Speaking; }));
        const std::vector<std::string> commands = dispatcher.commands();
        EXPECT_NE(std::find(commands.begin(), commands.end(), "SET SELF OUTPUT_MODULE ESPEAK-NG"),
                  commands.end());
    }
    options.modules = {{"espeak-ng", {{"English", "en"}, {"German", "de"}}}};
    ScriptedSpeechDispatcher dispatcher(dir_.path(), options);
    SpeechDispatcherSpeech speech = speech_for(dispatcher);
    speech.say({"맞았습니다."});
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Unavailable; }));
    EXPECT_EQ(speech.status().message(), "이 기기에서는 읽어 줄 수 없습니다");
    EXPECT_TRUE(dispatcher.messages().empty());
}

TEST_F(SpeechDispatcherTest, NoDispatcherGivesTheMessageAndAskingAgainTriesAgain) {
    SpeechDispatcherSpeech speech({(dir_.path() / "speechd.sock").string(), false});
    speech.say(QUESTION);
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Unavailable; }));
    EXPECT_EQ(speech.status().message(), "이 기기에서는 읽어 줄 수 없습니다");
    // A stop keeps the message up.
    speech.stop();
    EXPECT_EQ(state(speech), SpeechState::Unavailable);

    // Started later, the dispatcher is reached at the next reading.
    ScriptedSpeechDispatcher dispatcher(dir_.path(), {});
    speech.say(QUESTION);
    EXPECT_NE(state(speech), SpeechState::Unavailable);
    EXPECT_TRUE(eventually([&] { return dispatcher.messages().size() == QUESTION.size(); }));
}

TEST_F(SpeechDispatcherTest, ADispatcherThatNeverAnswersHoldsUpNothing) {
    ScriptedSpeechDispatcher::Options options;
    options.silent = true;
    std::optional<ScriptedSpeechDispatcher> dispatcher(std::in_place, dir_.path(), options);
    SpeechDispatcherSpeech speech = speech_for(*dispatcher);

    speech.say(QUESTION);
    // The worker is now stuck waiting for the greeting's answer...
    ASSERT_TRUE(eventually([&] { return !dispatcher->commands().empty(); }));
    // ...while a run of frames, each asking for the status and some asking
    // to read or to stop, all return.
    for (int frame = 0; frame < 600; ++frame) {
        (void)speech.status();
        if (frame % 90 == 45) {
            speech.stop();
        }
        if (frame % 60 == 0) {
            speech.say(QUESTION);
        }
    }
    speech.say(QUESTION);
    EXPECT_EQ(state(speech), SpeechState::Starting);
    EXPECT_EQ(dispatcher->commands().size(), 1u);

    // The dispatcher goes away: the reading that waited is tried once more,
    // finds none, and says so.
    dispatcher.reset();
    EXPECT_TRUE(eventually([&] { return state(speech) == SpeechState::Unavailable; }));
}

TEST_F(SpeechDispatcherTest, ADispatcherThatNeverAnswersGivesTheMessageInTime) {
    ScriptedSpeechDispatcher::Options options;
    options.silent = true;
    ScriptedSpeechDispatcher dispatcher(dir_.path(), options);
    // No time at all to answer in: the message at once, the worker stuck.
    SpeechDispatcherSpeech speech({dispatcher.socket_path(), false, std::chrono::milliseconds(0)});
    speech.say(QUESTION);
    ASSERT_TRUE(eventually([&] { return !dispatcher.commands().empty(); }));
    EXPECT_EQ(speech.status().message(), "이 기기에서는 읽어 줄 수 없습니다");
    dispatcher.drop_clients();
}

TEST_F(SpeechDispatcherTest, ClosingWhileADispatcherNeverAnswersDoesNotWaitForIt) {
    ScriptedSpeechDispatcher::Options options;
    options.silent = true;
    ScriptedSpeechDispatcher dispatcher(dir_.path(), options);
    {
        SpeechDispatcherSpeech speech = speech_for(dispatcher);
        speech.say(QUESTION);
        ASSERT_TRUE(eventually([&] { return !dispatcher.commands().empty(); }));
    }
    // Reached only when the closing did not wait; the stuck worker ends
    // when the dispatcher lets go of it.
    SUCCEED();
}

TEST_F(SpeechDispatcherTest, ALostConnectionCutsTheReadingOffWithTheMessage) {
    ScriptedSpeechDispatcher dispatcher(dir_.path(), {});
    SpeechDispatcherSpeech speech = speech_for(dispatcher);
    speech.say(QUESTION);
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Speaking; }));

    dispatcher.drop_clients();
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Unavailable; }));
    EXPECT_EQ(speech.status().message(), "이 기기에서는 읽어 줄 수 없습니다");

    // The next reading connects anew.
    speech.say({"맞았습니다."});
    ASSERT_TRUE(eventually([&] { return dispatcher.messages().size() == QUESTION.size() + 1; }));
    EXPECT_EQ(dispatcher.messages().back().text, "맞았습니다.");
    EXPECT_EQ(dispatcher.messages().back().language, "ko");
    EXPECT_EQ(dispatcher.connections(), 2);
    EXPECT_TRUE(eventually([&] { return state(speech) == SpeechState::Speaking; }));
}

TEST_F(SpeechDispatcherTest, LostWhileSilentTheNextReadingJustConnectsAgain) {
    ScriptedSpeechDispatcher dispatcher(dir_.path(), {});
    SpeechDispatcherSpeech speech = speech_for(dispatcher);
    speech.say({"맞았습니다."});
    ASSERT_TRUE(eventually([&] { return dispatcher.messages().size() == 1; }));
    dispatcher.end_message(dispatcher.messages().front().id);
    ASSERT_TRUE(eventually([&] { return state(speech) == SpeechState::Idle; }));

    dispatcher.drop_clients();
    speech.say({"큰 돈부터 차례로 세어 보세요."});
    ASSERT_TRUE(eventually([&] { return dispatcher.messages().size() == 2; }));
    EXPECT_TRUE(eventually([&] { return state(speech) == SpeechState::Speaking; }));
}

}  // namespace
}  // namespace boramnip

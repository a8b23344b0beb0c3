// The game read aloud through speech-dispatcher, the application object and
// the relay the SDL game uses, against a scripted dispatcher on a socket of
// the test's own: "읽어 주기" sends the question's words with language ko;
// with no dispatcher the button says so and the game goes on; a dispatcher
// that never answers holds up no frame (frames are counted while it hangs).
#include "app/choice_game.h"
#include "content/read_aloud.h"
#include "fixed_measures.h"
#include "platform/speech_dispatcher.h"
#include "scene_levels.h"
#include "scripted_speech_dispatcher.h"
#include "sdl/speech_relay.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace boramnip {
namespace {

using testing::FixedMeasures;
using testing::NoRows;
using testing::SceneLevels;
using testing::ScriptedSpeechDispatcher;

class NoRecords : public RecordsReader {
  public:
    RecordsShown read() override { return {}; }
};

// Waits for what happens on other threads, running frames meanwhile; a
// minute guards against a hang and is no measure of anything. Returns the
// frames run, or -1 when the guard ran out.
int frames_until(const std::function<void()>& frame, const std::function<bool()>& done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int frames = 0;
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard) {
            return -1;
        }
        frame();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

class GameSpeechTest : public ::testing::Test {
  protected:
    void use(const std::string& socket) {
        relay_.use(
            std::make_unique<SpeechDispatcherSpeech>(SpeechDispatcherOptions{socket, false}));
    }
    void frame() {
        game_.tick();
        relay_.pass(game_);
        game_.build_scene(measures_);
    }
    std::string read_button() const {
        const auto& buttons = game_.scene().board->buttons;
        for (const ButtonPlace& button : buttons) {
            if (button.command == Command::Kind::ReadAloud) {
                return button.text;
            }
        }
        return "";
    }

    relko::testing::TempDir dir_{"boramnip-game-speech"};
    NoRows rows_;
    NoRecords records_;
    FixedMeasures measures_;
    ChoiceGame game_{std::make_unique<SceneLevels>(), rows_, records_,
                     layout_for_screen({1440, 900}), 1};
    SpeechRelay relay_{nullptr};
};

TEST_F(GameSpeechTest, ReadAloudSendsTheQuestionsWordsInKorean) {
    ScriptedSpeechDispatcher dispatcher(dir_.path(), {});
    use(dispatcher.socket_path());
    game_.apply(Command::start());
    frame();
    const Sentences expected = question_speech(*game_.view().trial());
    EXPECT_TRUE(game_.apply(Command::read_aloud()));
    ASSERT_GE(frames_until([&] { frame(); }, [&] { return dispatcher.messages().size() >= 1; }), 0);
    const auto first = dispatcher.messages().front();
    EXPECT_EQ(first.text, expected.front());
    EXPECT_EQ(first.language, "ko");
    EXPECT_EQ(read_button(), "읽어 주기");
}

TEST_F(GameSpeechTest, NoDispatcherShowsTheMessageAndTheGameGoesOn) {
    use((dir_.path() / "no-such-socket").string());
    game_.apply(Command::start());
    frame();
    game_.apply(Command::read_aloud());
    const int frames =
        frames_until([&] { frame(); }, [&] { return read_button() == SPEECH_UNAVAILABLE_TEXT; });
    ASSERT_GE(frames, 0) << "the message came";
    // The game goes on: the answer is taken and the next screen has its
    // button's name again.
    EXPECT_TRUE(game_.apply(Command::press(game_.view().trial()->correct_index)));
    frame();
    EXPECT_EQ(game_.view().state, PlayState::Feedback);
    while (game_.view().state == PlayState::Feedback) {
        frame();
    }
    EXPECT_EQ(read_button(), "읽어 주기") << "the message is shown once, where it was asked";
}

TEST_F(GameSpeechTest, ADispatcherThatNeverAnswersHoldsUpNoFrame) {
    ScriptedSpeechDispatcher::Options options;
    options.silent = true;
    ScriptedSpeechDispatcher dispatcher(dir_.path(), options);
    use(dispatcher.socket_path());
    game_.apply(Command::start());
    frame();
    game_.apply(Command::read_aloud());
    ASSERT_GE(frames_until([&] { frame(); }, [&] { return !dispatcher.commands().empty(); }), 0);
    // The voice's worker is stuck on its greeting: a run of frames, with
    // answers and readings among them, all come back.
    int frames = 0;
    for (; frames < 300; ++frames) {
        frame();
        if (frames % 50 == 0) {
            game_.apply(Command::read_aloud());
        }
    }
    EXPECT_EQ(frames, 300);
    EXPECT_TRUE(game_.apply(Command::press(game_.view().trial()->correct_index)));
    dispatcher.drop_clients();
}

}  // namespace
}  // namespace boramnip

// "늘 읽어 주기" in the game, through the relay the SDL game uses, against
// the fake voice: switched on, each new question is spoken by itself, once;
// off, nothing is spoken unasked; a new screen still stops the reading; the
// switch is the menu's (its button, Space on it, the page's word) and is
// kept in the settings' store under the player's key.
#include "app/choice_game.h"
#include "content/read_aloud.h"
#include "fake_speech.h"
#include "fixed_measures.h"
#include "question_settle.h"
#include "scene_levels.h"
#include "sdl/speech_relay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace boramnip {
namespace {

using testing::FakeSpeech;
using testing::FixedMeasures;
using testing::NoRows;
using testing::SceneLevels;

class NoRecords : public RecordsReader {
  public:
    RecordsShown read() override { return {}; }
};

// The settings kept in memory, each save counted.
class MemorySettings : public SettingsStore {
  public:
    std::map<std::string, PlayerSettings, std::less<>> kept;
    int saves = 0;
    PlayerSettings load(std::string_view player) override {
        const auto found = kept.find(player);
        return found == kept.end() ? PlayerSettings{} : found->second;
    }
    bool save(std::string_view player, const PlayerSettings& settings) override {
        ++saves;
        kept[std::string(player)] = settings;
        return true;
    }
};

class AlwaysReadTest : public ::testing::Test {
  protected:
    AlwaysReadTest() {
        auto speech = std::make_unique<FakeSpeech>();
        speech_ = speech.get();
        relay_.use(std::move(speech));
    }
    void frame() {
        game_.tick();
        relay_.pass(game_);
        game_.build_scene(measures_);
        speech_->finish();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // Answers the question on the board rightly and runs frames until the
    // next question is up.
    void answer_right() {
        let_question_settle(game_);
        ASSERT_TRUE(game_.apply(Command::press(game_.view().trial()->correct_index)));
        const Trial* answered = game_.view().trial();
        for (int i = 0; i < 2000 && !(game_.view().state == PlayState::Playing &&
                                      game_.view().trial() != answered);
             ++i) {
            frame();
        }
        ASSERT_EQ(game_.view().state, PlayState::Playing) << "the next question";
    }
    std::string read_button() const {
        for (const ButtonPlace& button : game_.scene().board->buttons) {
            if (button.command == Command::Kind::ReadAloud) {
                return button.text;
            }
        }
        return "";
    }
    std::string menu_switch_label() {
        game_.build_scene(measures_);
        for (const SceneButton& button : game_.scene().buttons) {
            if (button.command == Command::always_read()) {
                return button.label;
            }
        }
        return "";
    }

    NoRows rows_;
    NoRecords records_;
    FixedMeasures measures_;
    ChoiceGame game_{std::make_unique<SceneLevels>(), rows_, records_,
                     layout_for_screen({1440, 900}), 1};
    SpeechRelay relay_{nullptr};
    FakeSpeech* speech_ = nullptr;
};

TEST_F(AlwaysReadTest, OnEachNewQuestionIsSpokenOnceByItself) {
    EXPECT_EQ(menu_switch_label(), "늘 읽어 주기: 꺼짐");
    ASSERT_TRUE(game_.apply(Command::always_read()));
    EXPECT_TRUE(game_.reads_every_question());
    EXPECT_EQ(menu_switch_label(), "늘 읽어 주기: 켜짐");
    frames(5);
    EXPECT_TRUE(speech_->readings.empty()) << "the menu says nothing";

    game_.apply(Command::start());
    frames(30);
    ASSERT_EQ(speech_->readings.size(), 1u) << "the first question, by itself, once";
    EXPECT_EQ(speech_->readings[0], question_speech(*game_.view().trial()))
        << "as 읽어 주기 reads it";

    const int stops = speech_->stops;
    answer_right();
    EXPECT_GT(speech_->stops, stops) << "the answer stopped the reading";
    frames(30);
    ASSERT_EQ(speech_->readings.size(), 2u) << "the next question, once";
    EXPECT_EQ(speech_->readings[1], question_speech(*game_.view().trial()));
    EXPECT_NE(speech_->readings[1], speech_->readings[0]);

    // 읽어 주기 still reads it again when asked.
    EXPECT_TRUE(game_.apply(Command::read_aloud()));
    frame();
    EXPECT_EQ(speech_->readings.size(), 3u);
}

TEST_F(AlwaysReadTest, OffNothingIsSpokenUnasked) {
    EXPECT_FALSE(game_.reads_every_question()) << "off until switched on";
    game_.apply(Command::start());
    frames(30);
    answer_right();
    answer_right();
    frames(30);
    EXPECT_TRUE(speech_->readings.empty());
    // Switched on and off again on the menu: still nothing.
    game_.apply(Command::back());
    ASSERT_EQ(game_.view().state, PlayState::Menu);
    game_.apply(Command::always_read());
    game_.apply(Command::always_read());
    game_.apply(Command::start());
    frames(30);
    EXPECT_TRUE(speech_->readings.empty());
}

TEST_F(AlwaysReadTest, ANewScreenStillStopsTheReading) {
    game_.apply(Command::always_read());
    game_.apply(Command::start());
    frames(5);
    ASSERT_EQ(speech_->readings.size(), 1u);
    const int stops = speech_->stops;
    game_.apply(Command::back());
    frame();
    EXPECT_EQ(game_.view().state, PlayState::Menu);
    EXPECT_GT(speech_->stops, stops);
    EXPECT_EQ(speech_->readings.size(), 1u) << "the menu is not read";
}

TEST_F(AlwaysReadTest, NoVoiceTheButtonSaysSoOnceAndPlayGoesOn) {
    speech_->after_say = SpeechState::Unavailable;
    game_.apply(Command::always_read());
    game_.apply(Command::start());
    frames(3);
    EXPECT_EQ(read_button(), SPEECH_UNAVAILABLE_TEXT) << "the first question read unasked";
    answer_right();
    frames(3);
    EXPECT_EQ(speech_->readings.size(), 2u) << "still tried: a voice may come";
    EXPECT_EQ(read_button(), "읽어 주기") << "once, not on every question";
    game_.apply(Command::read_aloud());
    frames(3);
    EXPECT_EQ(read_button(), SPEECH_UNAVAILABLE_TEXT) << "asked for, it says so again";
}

TEST_F(AlwaysReadTest, TheSwitchIsTheMenusAndKeptUnderThePlayersKey) {
    MemorySettings store;
    store.kept["3"] = PlayerSettings{true};
    game_.use_settings(store, "");
    EXPECT_FALSE(game_.reads_every_question()) << "nothing kept for the first player";

    // Space on the menu's fourth button switches it, and it is kept.
    for (int i = 0; i < 3; ++i) {
        game_.apply(Command::focus(relko::FocusMove::Right));
    }
    EXPECT_TRUE(game_.apply(Command::confirm()));
    EXPECT_EQ(game_.view().state, PlayState::Menu) << "the menu stays";
    EXPECT_TRUE(game_.reads_every_question());
    EXPECT_EQ(store.kept[""], PlayerSettings{true});
    // Beyond the last button, Space still takes the switch.
    game_.apply(Command::focus(relko::FocusMove::Right));
    EXPECT_TRUE(game_.apply(Command::confirm()));
    EXPECT_FALSE(game_.reads_every_question());
    EXPECT_EQ(store.kept[""], PlayerSettings{false});

    // During play the key changes nothing unseen.
    game_.apply(Command::start());
    const int saves = store.saves;
    EXPECT_FALSE(game_.apply(Command::always_read()));
    EXPECT_FALSE(game_.reads_every_question());
    EXPECT_EQ(store.saves, saves);
    game_.apply(Command::back());

    // Another player's: theirs read, theirs changed.
    game_.use_settings(store, "3");
    EXPECT_TRUE(game_.reads_every_question());
    game_.apply(Command::always_read());
    EXPECT_EQ(store.kept["3"], PlayerSettings{false});
    EXPECT_EQ(store.kept[""], PlayerSettings{false});
}

}  // namespace
}  // namespace boramnip

// Drives the real game on SDL headless: SDL's dummy video driver, events
// pushed onto SDL's queue, the session log in a fresh temporary folder.
#pragma once

#include "content/constants.h"
#include "content/levels.h"
#include "content/rng.h"
#include "file_bytes.h"
#include "frame_scenes.h"
#include "game.h"
#include "log_lines.h"
#include "platform/media_session.h"
#include "question_settle.h"
#include "scene_levels.h"
#include "sdl/sdl_game.h"
#include "sdl_events.h"
#include "shared/shared_session_logger.h"
#include "temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace boramnip::testing {

using relko::Rect;

inline void push_key(SDL_Keycode key, bool repeat = false) {
    push_event(key_down(key, repeat));
}

inline void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    push_event(mouse_down(x, y, button, which));
}

inline void push_finger(float x, float y) {
    push_event(finger_down(x, y));
}

inline void push_wheel(int y) {
    push_event(wheel(y));
}

inline void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    push_event(event);
}

// The media library, started once for the test program as the program
// entry starts it once, and shut down at exit.
inline void ensure_media_started() {
    static MediaSession media;
}

using relko::testing::fresh_temp_dir;
using relko::testing::TempDir;

using relko::testing::csv_fields;
using relko::testing::csv_rows;

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_media_started();
        // Each test starts with an empty queue, as a program does.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        seed_random_for_tests(20261218);
        make_game();
    }

    void TearDown() override {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(log_dir, ignored);
    }

    virtual void make_game() {
        game = std::make_unique<Game>([this] {
            auto made = std::make_unique<SceneLevels>();
            levels = made.get();
            return made;
        });
        use_temp_log();
    }

    void use_temp_log() {
        log_dir = fresh_temp_dir("boramnip-game-test");
        game->use_session_log(
            std::make_unique<relko::SessionLogger>(game->SESSION_NAME(), log_dir));
    }

    // The players kept in the test's log folder from now on: its log is
    // the first player's.
    void use_temp_players() { game->play_with_players({log_dir, std::nullopt}); }

    const PlayView& view() const { return game->app().view(); }
    std::string_view state_name() const { return to_string(view().state); }
    bool apply(const Command& command) { return game->app().apply(command); }

    // One whole frame, as the desktop loop runs it.
    bool frame() { return game->frame(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    const Trial& trial() const { return *view().trial(); }
    int correct() const { return trial().correct_index; }
    int wrong() const { return (correct() + 1) % static_cast<int>(trial().options.size()); }

    // Answers through the keyboard and lets the toast run out; a wrong
    // answer's count is left with Space once it takes it, and a missed
    // question asked again after it is answered right.
    void answer_with_keys(int index) {
        ASSERT_TRUE(view().answering()) << state_name();
        while (view().focus < index) {
            push_key(SDLK_DOWN);
            frame();
        }
        while (view().focus > index) {
            push_key(SDLK_UP);
            frame();
        }
        push_key(SDLK_SPACE);
        frame();
        if (view().state == PlayState::Walkthrough) {
            frames(WALKTHROUGH_SETTLE_FRAMES);
            push_key(SDLK_SPACE);
            frame();
        } else {
            frames(FEEDBACK_DURATION);
        }
        if (view().state == PlayState::Playing && view().practice) {
            answer_with_keys(correct());
        }
    }

    std::vector<std::string> rows() const { return csv_rows(game->session_log().log_file()); }

    // Answers through the core, with no frames drawn, and lets the toast
    // run out or leaves the count after a wrong answer; a missed question
    // asked again after it is answered right.
    void answer_now(bool right) {
        let_question_settle(game->app());
        apply(Command::press(right ? correct() : wrong()));
        scenes::finish_feedback(game->app());
        scenes::finish_practice(game->app());
    }
    // From the menu, a whole game with `wrong` wrong answers at its end:
    // the game-complete screen with the score (100 - wrong) / 100.
    void play_whole_game(int wrong_answers) {
        apply(Command::start());
        const int total = TOTAL_LEVELS * TRIALS_PER_LEVEL;
        for (int i = 0; i < total; ++i) {
            answer_now(i < total - wrong_answers);
            // Past the rest offers too.
            while (view().state == PlayState::LevelComplete) {
                apply(Command::next());
            }
        }
    }
    // From the menu, level 1 answered as given: its level-complete screen.
    void play_level(const std::vector<bool>& answers) {
        apply(Command::start());
        for (const bool right : answers) {
            answer_now(right);
        }
    }

    std::unique_ptr<SdlGame> game;
    SceneLevels* levels = nullptr;  // the game's questions, owned by the game
    std::filesystem::path log_dir;
};

}  // namespace boramnip::testing

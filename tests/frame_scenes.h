// The screens that the frame tests check and the frame measures time, each
// put up on a running game through its commands.
#pragma once

#include "app/choice_game.h"
#include "content/constants.h"
#include "content/levels.h"
#include "content/trial.h"
#include "frame/scene.h"
#include "scene_levels.h"

#include <string>
#include <utility>
#include <vector>

namespace boramnip::scenes {

using testing::SceneLevels;

// Back to the menu from wherever the game is.
inline void to_menu(ChoiceGame& game) {
    game.apply(Command::back());
    game.apply(Command::menu());
}

// Starts a game whose first question is `trial`, at level index `level`.
inline void start_with(ChoiceGame& game, SceneLevels& levels, Trial trial, int level = 0) {
    to_menu(game);
    levels.start_at = level;
    levels.first_question = std::move(trial);
    game.apply(Command::start());
}

inline Trial with_study(Trial trial, std::string text) {
    trial.study_text = std::move(text);
    return trial;
}

inline Trial counting_trial(int pictures) {
    static const std::vector<std::string> kNames = {"bill_50000.png", "bill_10000.png",
                                                    "bill_5000.png",  "bill_1000.png",
                                                    "coin_500.png",   "coin_100.png"};
    return Trial("모두 얼마일까요?", "66,600원", {"66,600원", "67,600원", "65,600원", "66,100원"},
                 std::vector<std::string>(kNames.begin(), kNames.begin() + pictures));
}

// A question of level 1 with the first `pictures` of six pictures on its
// board.
inline void enter_counting(ChoiceGame& game, SceneLevels& levels, int pictures) {
    start_with(game, levels, counting_trial(pictures));
}

// A make-amount question whose text only fits a few sizes down. Returns the
// size its prompt is fitted to by these measures, below the layout's
// medium type when it needed it.
inline int enter_make_amount_fitted(ChoiceGame& game, SceneLevels& levels,
                                    SceneMeasures& measures) {
    Trial trial = make_trial(get_level_config(10));
    trial.prompt += "\n큰 돈부터 차례로 골라 보세요.\n가장 알맞은 것을 고르세요.";
    start_with(game, levels, std::move(trial), 10);
    return fitted_text_size(game.layout(), game.view().layout.prompt, game.view().trial()->prompt,
                            measures);
}

// The toast after a right or a wrong answer to a four-picture question.
inline void enter_feedback(ChoiceGame& game, SceneLevels& levels, bool right) {
    enter_counting(game, levels, 4);
    const Trial& trial = *game.view().trial();
    const int wrong = (trial.correct_index + 1) % static_cast<int>(trial.options.size());
    game.apply(Command::press(right ? trial.correct_index : wrong));
}

// Lets the answer's showing end without drawing: a right answer's toast
// runs out, a wrong answer's count is left with "다음" once it takes it.
inline void finish_feedback(ChoiceGame& game) {
    while (game.view().state == PlayState::Feedback) {
        game.tick();
    }
    if (game.view().state == PlayState::Walkthrough) {
        while (!game.view().walkthrough_waits()) {
            game.tick();
        }
        game.apply(Command::next());
    }
}

// Answers every missed question asked again right, until one of the
// level's own questions or its end shows.
inline void finish_practice(ChoiceGame& game) {
    while (game.view().state == PlayState::Playing && game.view().practice) {
        game.apply(Command::press(game.view().trial()->correct_index));
        finish_feedback(game);
    }
}

// Plays the level on screen to its end, all right but the `wrong`-th answer
// (asked again, then answered right).
inline void finish_level(ChoiceGame& game, int wrong_at) {
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
        const Trial& trial = *game.view().trial();
        const int wrong = (trial.correct_index + 1) % static_cast<int>(trial.options.size());
        game.apply(Command::press(i == wrong_at ? wrong : trial.correct_index));
        finish_feedback(game);
        finish_practice(game);
    }
}

// Level 1 with 4 of 5 right: "이번 단계 점수 4 / 5".
inline void enter_level_complete(ChoiceGame& game) {
    to_menu(game);
    game.apply(Command::start());
    finish_level(game, 2);
}

// The whole game with `right` of 100 right.
inline void enter_game_complete(ChoiceGame& game, int right = 87) {
    to_menu(game);
    game.apply(Command::start());
    const int total = TOTAL_LEVELS * TRIALS_PER_LEVEL;
    for (int i = 0; i < total; ++i) {
        const Trial& trial = *game.view().trial();
        const int wrong = (trial.correct_index + 1) % static_cast<int>(trial.options.size());
        game.apply(Command::press(i < right ? trial.correct_index : wrong));
        finish_feedback(game);
        finish_practice(game);
        // Past the rest offers too.
        while (game.view().state == PlayState::LevelComplete) {
            game.apply(Command::next());
        }
    }
}

inline void enter_guide(ChoiceGame& game, int offset) {
    to_menu(game);
    game.apply(Command::open_guide());
    game.apply(Command::scroll(-offset));
}

}  // namespace boramnip::scenes

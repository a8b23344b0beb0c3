// The screens that the frame tests check and the frame measures time, each
// put up on a running game.
#pragma once

#include "choice_engine.h"
#include "constants.h"
#include "levels.h"
#include "trial.h"

#include <string>
#include <utility>
#include <vector>

namespace boramnip::scenes {

inline LevelManager& levels_of(ChoiceGame& game) {
    return static_cast<LevelManager&>(*game.level_manager);
}

// A question of level 1 with the first `pictures` of six pictures on its
// board.
inline void enter_counting(ChoiceGame& game, int pictures) {
    static const std::vector<std::string> kNames = {"bill_50000.png", "bill_10000.png",
                                                    "bill_5000.png",  "bill_1000.png",
                                                    "coin_500.png",   "coin_100.png"};
    game.start_level(0);
    levels_of(game).current_trial =
        Trial("모두 얼마일까요?", "66,600원", {"66,600원", "67,600원", "65,600원", "66,100원"},
              std::vector<std::string>(kNames.begin(), kNames.begin() + pictures));
    game._prepare_trial();
}

// A make-amount question whose text only fits a few sizes down. Returns the
// size its prompt was fitted to, below FONT_SIZE_MEDIUM when it needed it.
inline int enter_make_amount_fitted(ChoiceGame& game) {
    game.start_level(10);
    Trial trial = _make_trial(get_level_config(10));
    trial.prompt += "\n큰 돈부터 차례로 골라 보세요.\n가장 알맞은 것을 고르세요.";
    levels_of(game).current_trial = std::move(trial);
    game._prepare_trial();
    return game._fitted_text_size(game.prompt_rect, levels_of(game).current_trial->prompt);
}

// The toast after a right or a wrong answer to a four-picture question.
inline void enter_feedback(ChoiceGame& game, bool right) {
    enter_counting(game, 4);
    const Trial& trial = *levels_of(game).current_trial;
    const int wrong = (trial.correct_index + 1) % static_cast<int>(trial.options.size());
    game._handle_choice(right ? trial.correct_index : wrong);
}

inline void enter_level_complete(ChoiceGame& game) {
    game.summary_lines = {"이번 단계 점수 4 / 5"};
    game.state = std::string(GAME_STATES.LEVEL_COMPLETE);
}

inline void enter_game_complete(ChoiceGame& game) {
    game.total_score = 87;
    game.total_trials = 100;
    game.state = std::string(GAME_STATES.GAME_COMPLETE);
}

inline void enter_license(ChoiceGame& game, int offset) {
    game.license_scroll_offset = offset;
    game.state = std::string(GAME_STATES.LICENSE);
}

}  // namespace boramnip::scenes

#include "game.h"

#include "content/constants.h"
#include "content/levels.h"

#include <string>

namespace boramnip {

GameIdentity game_identity() {
    return GameIdentity{"보람닢", std::string(GAME_SESSION_KEY), 1, {"relko", "boramnip"}};
}

namespace {

std::unique_ptr<LevelSource> money_questions() {
    return std::make_unique<LevelManager>();
}

}  // namespace

Game::Game(Layout layout) : ChoiceGame(game_identity(), money_questions, layout) {}

Game::Game(LevelSourceFactory make_levels, Layout layout)
    : ChoiceGame(game_identity(), std::move(make_levels), layout) {}

}  // namespace boramnip

#include "game.h"

#include "constants.h"
#include "levels.h"

#include <string>

namespace boramnip {

GameIdentity game_identity() {
    return GameIdentity{"보람닢", std::string(GAME_SESSION_KEY), 1, {"relko", "boramnip"}};
}

Game::Game() : Game([] { return std::make_unique<LevelManager>(); }) {}

Game::Game(LevelSourceFactory make_levels) : ChoiceGame(game_identity(), std::move(make_levels)) {}

}  // namespace boramnip

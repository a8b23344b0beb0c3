#include "game.h"

#include "levels.h"

namespace boramnip {

GameIdentity game_identity() {
    return GameIdentity{"보람닢", "kestro_67_boramnip", 1, {"relko", "boramnip"}};
}

Game::Game() : Game([] { return std::make_unique<LevelManager>(); }) {}

Game::Game(LevelSourceFactory make_levels) : ChoiceGame(game_identity(), std::move(make_levels)) {}

}  // namespace boramnip

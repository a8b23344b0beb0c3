#include "game.h"

#include "levels.h"

namespace boramnip {

GameIdentity game_identity() {
    return GameIdentity{"보람닢", "kestro_67_boramnip", 1, {"relko", "boramnip"}};
}

namespace {

std::unique_ptr<LevelSource> money_questions() {
    return std::make_unique<LevelManager>();
}

}  // namespace

Game::Game() : Game(money_questions) {}

Game::Game(Layout layout) : ChoiceGame(game_identity(), money_questions, layout) {}

Game::Game(LevelSourceFactory make_levels) : ChoiceGame(game_identity(), std::move(make_levels)) {}

}  // namespace boramnip

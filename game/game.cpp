#include "game.h"

#include "levels.h"

namespace boramnip {

Game::Game()
    : ChoiceGame(GameIdentity{"보람닢", "kestro_67_boramnip", 1, {"relko", "boramnip"}},
                 [] { return std::make_unique<LevelManager>(); }) {}

}  // namespace boramnip

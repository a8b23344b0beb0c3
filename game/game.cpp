/*
 * Ties the SDL game to this game's identity and its money questions; the two constructors differ
 * only in the factory handed to the base, which makes the question source.
 */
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

Game::Game(ScreenSize size) : SdlGame(game_identity(), money_questions, size) {}

Game::Game(LevelSourceFactory make_levels, ScreenSize size)
    : SdlGame(game_identity(), std::move(make_levels), size) {}

}  // namespace boramnip

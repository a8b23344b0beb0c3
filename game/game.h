// This game: the four-choice game on SDL with the money questions.
#pragma once

#include "sdl/sdl_game.h"

namespace boramnip {

// The caption, the session log's name and one option per row.
GameIdentity game_identity();

class Game : public SdlGame {
  public:
    // At the given size: the program's entries pass the one for the screen;
    // tests and measures default to the design size.
    explicit Game(ScreenSize size = ScreenSize{});
    // The same game with another source of questions (tests).
    explicit Game(LevelSourceFactory make_levels, ScreenSize size = ScreenSize{});
};

}  // namespace boramnip

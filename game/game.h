// This game: the four-choice engine with the money questions.
#pragma once

#include "choice_engine.h"

namespace boramnip {

// The caption, the session log's name and one option per row.
GameIdentity game_identity();

class Game : public ChoiceGame {
  public:
    // At the window size the settings chose (tests set it with init_settings).
    Game();
    // At the given layout: the program's entries pass the one for the screen.
    explicit Game(Layout layout);
    // The same game with another source of questions (tests).
    explicit Game(LevelSourceFactory make_levels);
};

}  // namespace boramnip

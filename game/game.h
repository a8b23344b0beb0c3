// This game: the four-choice engine with the money questions.
#pragma once

#include "sdl/choice_engine.h"

namespace boramnip {

// The caption, the session log's name and one option per row.
GameIdentity game_identity();

class Game : public ChoiceGame {
  public:
    // At the given layout: the program's entries pass the one for the
    // screen; tests and measures default to the design size.
    explicit Game(Layout layout = layout_for_screen(ScreenSize{}));
    // The same game with another source of questions (tests).
    explicit Game(LevelSourceFactory make_levels, Layout layout = layout_for_screen(ScreenSize{}));
};

}  // namespace boramnip

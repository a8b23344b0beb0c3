// This game: the four-choice engine with the money questions.
#pragma once

#include "choice_engine.h"

namespace boramnip {

class Game : public ChoiceGame {
  public:
    Game();
};

}  // namespace boramnip

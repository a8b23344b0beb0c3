// A new question's first moments, in which a press is not taken as its
// answer, let pass: for tests that answer by presses as a player would,
// after looking.
#pragma once

#include "content/constants.h"

namespace boramnip {

// `game`: anything with view() and tick() (the play core, the game).
template <class Game>
void let_question_settle(Game& game) {
    for (int i = 0; i < SAME_PLACE_SETTLE_FRAMES && game.view().answering(); ++i) {
        game.tick();
    }
}

}  // namespace boramnip

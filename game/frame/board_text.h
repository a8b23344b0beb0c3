// What the board holds, as the page's text alternative and real option
// buttons read it: the pieces laid out (never their total), the question,
// and the options with their places on the canvas.
#pragma once

#include "core/play_core.h"
#include "shared/geometry.h"

#include <string>
#include <vector>

namespace boramnip {

struct BoardOption {
    relko::Rect rect;
    std::string text;
    friend bool operator==(const BoardOption&, const BoardOption&) = default;
};

struct BoardText {
    std::string pieces;
    std::string prompt;
    std::vector<BoardOption> options;
    int focus = -1;
    bool answering = false;
    friend bool operator==(const BoardText&, const BoardText&) = default;
};

// The board while it is up; all empty (focus -1) on the menu and the dialogs.
BoardText board_text_for(const PlayView& view);

// As the page's setBoard takes it.
std::string board_json(const BoardText& board);

}  // namespace boramnip

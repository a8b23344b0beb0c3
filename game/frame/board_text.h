// What the board holds, as the page's text alternative and real option
// buttons read it: the pieces laid out (never their total), the question,
// and the options with their places on the canvas.
#pragma once

#include "core/command.h"
#include "core/play_core.h"
#include "shared/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

struct BoardOption {
    relko::Rect rect;
    std::string text;
    std::string mark;  // the protocol's mark ("right", "chosen") or ""
    std::string tag;   // the mark's words ("맞는 답")
    friend bool operator==(const BoardOption&, const BoardOption&) = default;
};

// A button besides the options, as the page makes it a real button.
struct BoardButton {
    relko::Rect rect;
    std::string text;
    std::string word;  // what the page sends when it is pressed
    bool primary = false;
    int font_size = 0;
    friend bool operator==(const BoardButton&, const BoardButton&) = default;
};

struct BoardText {
    std::string pieces;
    std::string prompt;
    std::vector<BoardOption> options;
    int focus = -1;
    bool answering = false;
    std::vector<BoardButton> buttons;
    friend bool operator==(const BoardText&, const BoardText&) = default;
};

// The board while it is up; all empty (focus -1) on the menu and the dialogs.
// While the count shows, the pieces say the groups and the total.
BoardText board_text_for(const PlayView& view);

// The page's word for a button's command, and the command of a word; none
// for a command no button of the board gives.
std::optional<std::string_view> button_word(Command::Kind command);
std::optional<Command::Kind> button_command(std::string_view word);

// As the page's setBoard takes it.
std::string board_json(const BoardText& board);

}  // namespace boramnip

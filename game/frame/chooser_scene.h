// The screens of who plays as scene values: the chooser ("누가 하시나요?"),
// the name field and the menu's choices, from the core's view and the
// catalogue. The canvas paints them (chooser_canvas) and the page builds
// its own buttons and field from the same value.
#pragma once

#include "core/menu_choices.h"
#include "core/play_core.h"

#include <optional>
#include <string>
#include <vector>

namespace boramnip {

struct ChooserButton {
    relko::Rect rect;
    std::string label;
    relko::Color fill;
    // What the page sends when it is pressed: the button's place.
    int index = 0;
    bool wide = false;  // a row of its own ("새로 오신 분")
    friend bool operator==(const ChooserButton&, const ChooserButton&) = default;
};

struct PlayersScene {
    std::string title;  // the chooser's question, the name field's prompt, the menu's greeting
    std::vector<ChooserButton> buttons;  // in the order of the layout's options
    int focus = -1;
    // The name field: its box, what is typed, what the input method still
    // composes, and the kind message of a name not taken.
    std::optional<relko::Rect> field;
    std::string typed;
    std::string composing;
    std::string message;
    std::string page_line;  // "2 / 5" when the chooser has pages
    bool menu = false;      // the menu's choices, over the menu
    bool start = false;     // the menu's plain start shows beside them
    friend bool operator==(const PlayersScene&, const PlayersScene&) = default;
};

// The words of a menu choice about who plays or where they stopped.
std::string player_choice_label(MenuChoice choice, const PlayView& view);

enum class TextsShown;

// Nothing on screens without such buttons, and on a menu with no choices
// (as a device with one player who has nothing to go on from shows it).
// `texts`: whose words a removal's are (the desktop's, or the browser's
// page's: what each does with the log differs).
std::optional<PlayersScene> players_scene(const PlayView& view, const Layout& layout,
                                          TextsShown texts);

}  // namespace boramnip

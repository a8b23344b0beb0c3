// The start menu's choices. On a device whose one player has nothing to go
// on from, they are as they have always been: start, the guide, the
// records. Going on where the player stopped ("이어 하기: N단계부터") and
// from the start ("처음부터") take the start's place when the player has a
// level kept; "사람 바꾸기" follows wherever players are kept, and "이름
// 고치기" once there are two.
#pragma once

#include "core/command.h"

#include <vector>

namespace boramnip {

class PlayView;

// AlwaysRead is the switch "늘 읽어 주기", the drawn menu's last, which the
// game keeps around the core (the page has a switch of its own).
enum class MenuChoice {
    Start,
    Resume,
    FromStart,
    SwitchPlayer,
    EditPlayer,
    Guide,
    Records,
    AlwaysRead
};

// Every choice, in the order shown and focused: the keys' focus is an index
// into it, and its first is the screen's main button.
std::vector<MenuChoice> menu_choices(const PlayView& view);
// The choices that concern who plays and where they stopped (the page
// shows them as its "choose:N" buttons beside its own start, guide and
// records); none on a device as it has always been.
std::vector<MenuChoice> player_menu_choices(const PlayView& view);
// What each does.
Command command_of(MenuChoice choice);

}  // namespace boramnip

// The menu's choices beside "화면을 눌러 시작하세요": going on where the
// player stopped ("이어 하기: N단계부터"), or from the start ("처음부터"), and
// "사람 바꾸기". A device whose one player has nothing to go on from shows
// none: its menu is as it has always been.
#pragma once

#include "core/command.h"
#include "core/layout.h"

#include <vector>

namespace boramnip {

class PlayView;

enum class MenuChoice { Resume, FromStart, SwitchPlayer, EditPlayer };

// In the order shown; the focus starts on the first.
std::vector<MenuChoice> menu_choices(const PlayView& view);
// What each does.
Command command_of(MenuChoice choice);
// Their buttons, in a row across the screen's middle (a column upright).
std::vector<relko::Rect> menu_choice_rects(const Layout& layout, int count);

}  // namespace boramnip

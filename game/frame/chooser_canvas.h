// The canvas of who plays: the chooser's and the name field's screens, and
// the menu's choices over the menu.
#pragma once

#include "frame/chooser_scene.h"
#include "frame/screen_canvas.h"

namespace boramnip {

// The chooser or the name field, the whole screen.
void add_players_screen(CanvasWriter& out, const ScreenParts& parts, const PlayersScene& scene);
// Who plays and the menu's choices, across the menu's middle.
void add_menu_choices(CanvasWriter& out, const ScreenParts& parts, const PlayersScene& scene);

}  // namespace boramnip

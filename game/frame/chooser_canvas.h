// The canvas of who plays: the chooser's and the name field's screens, and
// the menu's greeting of who plays.
#pragma once

#include "frame/chooser_scene.h"
#include "frame/screen_canvas.h"

namespace boramnip {

// The chooser or the name field, the whole screen.
void add_players_screen(CanvasWriter& out, const ScreenParts& parts, const PlayersScene& scene);
// Who plays, greeted on the menu, centred on `y`.
void add_menu_greeting(CanvasWriter& out, const ScreenParts& parts, const std::string& greeting,
                       int y);

}  // namespace boramnip

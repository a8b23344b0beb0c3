// Program start and end, shared by the desktop and browser entries.
#pragma once

#include <functional>

namespace boramnip {

class SdlGame;

void print_banner();

// Clean-up in every case: the open session is finished "stopped", and a row
// the log could not take yet gets a last try (one line on stderr if even
// that fails).
void finish_program(SdlGame* game);

// The desktop program: media library, settings, banner, game object, frame
// loop, clean-up. Returns 0 when the game ran and ended (window closed,
// signals), and 1 with a line on stderr when it could not start (no display, no
// assets folder).
// `started`, when given, runs once the game object exists, before the
// first frame.
int run_desktop(const std::function<void()>& started = {});

}  // namespace boramnip

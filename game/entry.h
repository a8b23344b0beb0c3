// Program start and end, shared by the desktop and browser entries.
#pragma once

namespace boramnip {

class ChoiceGame;

void print_banner();

// Clean-up in every case: the open session is finished "stopped", a row
// the log could not take yet gets a last try (one line on stderr if even
// that fails), and the media library is shut down.
void finish_program(ChoiceGame* game);

// The desktop program: banner, game object, frame loop, clean-up. Returns
// 0, or 1 when it cannot start for want of its assets folder (said on
// stderr and in a message box).
int run_desktop();

}  // namespace boramnip

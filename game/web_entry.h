// The browser build's program: the same game as on the desktop, with the
// page presenter attached, run one frame per browser frame while anything
// happens, and resting (a frame now and then) while nothing does.
#pragma once

namespace boramnip {

// Banner, game, page presenter, then the browser's frame loop. Control goes
// back to the page after every frame; the call itself does not return
// while the game runs. Only the browser build has it.
int run_web();

}  // namespace boramnip

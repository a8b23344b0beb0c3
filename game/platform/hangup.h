// A closed terminal (SIGHUP) ends the desktop program like a closed window,
// so the open session's row is still written. SDL itself turns SIGINT and
// SIGTERM into a quit event, but not SIGHUP.
#pragma once

namespace boramnip {

// Installs the handler where the platform has SIGHUP and the signal is not
// ignored (a program started with nohup keeps ignoring it).
void install_hangup_as_quit();

// True once a hangup arrived; the frame loop then stops as on a close request.
bool hangup_requested();

}  // namespace boramnip

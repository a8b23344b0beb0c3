// The real hosting page of the browser build. Only that build compiles it.
#pragma once

#include "platform/browser_page.h"

#include <optional>
#include <string>

namespace boramnip {

// The one page object of the process, talking to window.__relkoGameUi and
// window.__relkoCanvasMetrics afresh on every call.
BrowserPage& web_page();

// The folder the page mounted on the browser's lasting storage for the
// session log (the page fills it before the program starts), if it did.
std::optional<std::string> page_log_dir();
// Has the page copy that folder back to lasting storage; called after
// every row the log takes.
void persist_session_logs();

// ---- Reading aloud: web/speech.js (window.__relkoSpeech) ----
// Reads the lines, one sentence a line, after stopping what was read.
void page_speech_speak(const std::string& lines);
void page_speech_stop();
// 0 idle, 1 starting, 2 speaking, 3 unavailable (no Korean voice, no
// speech, or no speech script on the page).
int page_speech_status();
// ---- end of reading aloud ----

}  // namespace boramnip

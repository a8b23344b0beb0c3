// The real hosting page of the browser build. Only that build compiles it.
#pragma once

#include "platform/browser_page.h"
#include "platform/page_log_storage.h"
#include "platform/page_settings.h"

namespace boramnip {

// The one page object of the process, talking to window.__relkoGameUi and
// window.__relkoCanvasMetrics afresh on every call.
BrowserPage& web_page();

// The page's store of the session log, window.__relkoSessionLog, afresh on
// every call.
PageLogStorage& web_page_log();

// The page's store of the players' settings, window.__relkoSettings, afresh
// on every call.
PageSettingsStorage& web_page_settings();

// ---- Reading aloud: web/speech.js (window.__relkoSpeech) ----
// Reads the lines, one sentence a line, after stopping what was read.
void page_speech_speak(const std::string& lines);
void page_speech_stop();
// 0 idle, 1 starting, 2 speaking, 3 unavailable (no Korean voice, no
// speech, or no speech script on the page).
int page_speech_status();
// ---- end of reading aloud ----

}  // namespace boramnip

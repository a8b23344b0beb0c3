// The real hosting page of the browser build. Only that build compiles it.
#pragma once

#include "platform/browser_page.h"
#include "platform/page_log_storage.h"

namespace boramnip {

// The one page object of the process, talking to window.__relkoGameUi and
// window.__relkoCanvasMetrics afresh on every call.
BrowserPage& web_page();

// The page's store of the session log, window.__relkoSessionLog, afresh on
// every call.
PageLogStorage& web_page_log();

}  // namespace boramnip

// The real hosting page of the browser build. Only that build compiles it.
#pragma once

#include "browser_page.h"

namespace boramnip {

// The one page object of the process, talking to window.__relkoGameUi and
// window.__relkoCanvasMetrics afresh on every call.
BrowserPage& web_page();

}  // namespace boramnip

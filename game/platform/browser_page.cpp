/*
 * Chooses the page callers reach: an installed one wins over the build's default.
 */
#include "platform/browser_page.h"

#ifdef __EMSCRIPTEN__
#include "platform/web_page_glue.h"
#endif

namespace boramnip {

namespace {
// Not owned: an installed page must outlive its use here.
BrowserPage* installed_page = nullptr;
}

BrowserPage* browser_page() {
    if (installed_page != nullptr) {
        return installed_page;
    }
#ifdef __EMSCRIPTEN__
    return &web_page();
#else
    return nullptr;
#endif
}

void set_browser_page_for_tests(BrowserPage* page) {
    installed_page = page;
}

}  // namespace boramnip

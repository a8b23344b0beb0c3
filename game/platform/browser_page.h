// The hosting browser page, reached only through this interface. The
// browser build talks to the real page; native builds have no page, and
// tests install a fake one.
#pragma once

#include <optional>
#include <string>

namespace boramnip {

// The page's canvas metrics; a member the page did not set is empty.
// touchPointer above 0: the player points by touch.
struct CanvasMetrics {
    std::optional<double> left, top, width, height;
    std::optional<double> clientX, clientY;
    std::optional<double> viewportWidth, viewportHeight;
    std::optional<double> touchPointer;
};

class BrowserPage {
  public:
    virtual ~BrowserPage() = default;
    // Whether the page's game interface (__relkoGameUi) is present now.
    virtual bool has_game_ui() = 0;
    virtual void focus_canvas() = 0;
    // The next action word as text; empty when none is pending (nothing,
    // null, "" and false all count as none).
    virtual std::optional<std::string> consume_action() = 0;
    virtual void set_state(const std::string& json) = 0;
    // The guide's text (a JSON array of [kind, text] pairs), once per visit.
    virtual void set_guide(const std::string& json) = 0;
    // What the board holds (setBoard), for the page's text alternative and
    // option buttons. A page without setBoard ignores it.
    virtual void set_board(const std::string& json) { (void)json; }
    // The players' screens (setPlayers): the chooser, the name field, the
    // menu's choices. A page without setPlayers ignores it.
    virtual void set_players(const std::string& json) { (void)json; }
    // The settings the page's menu shows ({"alwaysRead": true}), when they
    // change. A page without setSettings ignores them.
    virtual void set_settings(const std::string& json) { (void)json; }
    // __relkoCanvasMetrics, read afresh; empty when missing or unreadable.
    virtual std::optional<CanvasMetrics> canvas_metrics() = 0;
};

// The page of this process: the real one in the browser build, none
// natively (nullptr), unless a test installed one.
BrowserPage* browser_page();
// Test hook: installs a page (nullptr restores the default).
void set_browser_page_for_tests(BrowserPage* page);

}  // namespace boramnip

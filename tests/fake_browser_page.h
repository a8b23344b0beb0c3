// A scripted stand-in for the hosting page, so that the browser branches
// run in native tests. Install it with ScopedBrowserPage.
#pragma once

#include "platform/browser_page.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace boramnip::testing {

class FakeBrowserPage : public BrowserPage {
  public:
    bool game_ui = true;
    std::optional<CanvasMetrics> metrics;
    std::deque<std::string> pending_actions;
    std::vector<std::string> states;    // every text handed to set_state
    std::vector<std::string> guides;    // every text handed to set_guide
    std::vector<std::string> boards;    // every text handed to set_board
    std::vector<std::string> players;   // every text handed to set_players
    std::vector<std::string> settings;  // every text handed to set_settings
    int focus_calls = 0;
    int metrics_reads = 0;

    bool has_game_ui() override { return game_ui; }
    void focus_canvas() override {
        if (game_ui) {
            ++focus_calls;
        }
    }
    std::optional<std::string> consume_action() override {
        if (!game_ui || pending_actions.empty()) {
            return std::nullopt;
        }
        std::string word = pending_actions.front();
        pending_actions.pop_front();
        return word;
    }
    void set_state(const std::string& json) override {
        if (game_ui) {
            states.push_back(json);
        }
    }
    void set_guide(const std::string& json) override {
        if (game_ui) {
            guides.push_back(json);
        }
    }
    void set_board(const std::string& json) override {
        if (game_ui) {
            boards.push_back(json);
        }
    }
    void set_players(const std::string& json) override {
        if (game_ui) {
            players.push_back(json);
        }
    }
    void set_settings(const std::string& json) override {
        if (game_ui) {
            settings.push_back(json);
        }
    }
    std::optional<CanvasMetrics> canvas_metrics() override {
        ++metrics_reads;
        return metrics;
    }
};

// Installs a page for the lifetime of the guard.
class ScopedBrowserPage {
  public:
    explicit ScopedBrowserPage(BrowserPage* page) { set_browser_page_for_tests(page); }
    ~ScopedBrowserPage() { set_browser_page_for_tests(nullptr); }
    ScopedBrowserPage(const ScopedBrowserPage&) = delete;
    ScopedBrowserPage& operator=(const ScopedBrowserPage&) = delete;
};

}  // namespace boramnip::testing

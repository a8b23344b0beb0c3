// The browser build's overlay: the renderer's text and dialog operations
// only note what they would draw, every frame ends by handing the hosting
// page its state as JSON, and the page's button presses come back as action
// words. The desktop build leaves the game untouched.
#pragma once

#include "choice_engine.h"
#include "content_block.h"
#include "json_text.h"
#include "level_source.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace boramnip {

class BrowserPage;

// The header bar's content.
struct HudRecord {
    Lines left_lines;
    std::string center_line;
    Lines right_lines;
    friend bool operator==(const HudRecord&, const HudRecord&) = default;
};

// One dialog the page shows, with the action words its buttons send.
struct ModalRecord {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    Lines modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;  // "" when the dialog has one button
    std::string secondaryLabel;
    friend bool operator==(const ModalRecord&, const ModalRecord&) = default;
};

// What the replaced renderer operations noted during one draw.
struct OverlayCapture {
    std::optional<HudRecord> hud;
    std::string toast;
    std::optional<ModalRecord> modal;
};

// The state handed to the page, members in the order they are sent.
struct Payload {
    bool menuVisible = false;
    bool hudVisible = false;
    bool modalVisible = false;
    bool blockPointer = false;
    Lines leftLines;
    Lines rightLines;
    std::string centerLine;
    std::vector<ContentBlock> contentBlocks;
    std::string toastText;
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    Lines modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;
    std::string secondaryLabel;
};

JsonValue payload_json(const Payload& payload);

// The one piece of code that calls the page's overlay object. It keeps no
// reference to the page: the object is looked up afresh on every call.
class BrowserOverlayBridge {
  public:
    // The last text offered to the page, accepted or not.
    std::optional<std::string> _cache;

    // The page while its overlay object is present, else nullptr.
    BrowserPage* _bridge() const;
    void focus();
    std::optional<std::string> consume_action();
    // Hands the payload to the page when its text differs from the last one.
    void sync(const Payload& payload);
};

// The dialogs the renderer's end screens and guide become on the page.
ModalRecord _capture_level_complete(const Lines& lines, bool is_last_level);
ModalRecord _capture_game_complete(const Lines& lines);
ModalRecord _capture_license();

// The page's state for the frame just drawn, from what its drawing noted.
Payload _build_payload(const ChoiceGame& game, const OverlayCapture& capture);

// The command a word of the page stands for: "start", "next", "menu".
std::optional<Command> page_command(std::string_view word);
// Carries out one action word if the current state accepts it, then gives
// the canvas the keyboard focus back. Returns whether it acted.
bool _handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge);

// The installed overlay. The game's wrapped update, draw and renderer
// operations share it, so it lives exactly as long as the game does.
struct WebOverlay {
    ChoiceGame* game = nullptr;
    BrowserOverlayBridge bridge;
    OverlayCapture _relko_overlay_capture;
    std::function<void()> own_update;
    std::function<void()> own_draw;
    std::string bundle;

    void update();
    void draw();
};

// Installs the overlay whatever the build, so native tests can drive it
// against a fake page.
std::shared_ptr<WebOverlay> install_web_dom_overlay(ChoiceGame& game, std::string bundle);
// The browser build installs the overlay; the desktop build returns the
// game as it was.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, std::string_view bundle);

}  // namespace boramnip

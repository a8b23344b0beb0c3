// The page presenter of the browser build: every frame ends by handing the
// hosting page its state as JSON (the screen's texts from the core's view),
// and the page's button presses come back as action words, which become
// the core's commands. The desktop build leaves the game untouched.
#pragma once

#include "content/level_source.h"
#include "frame/content_block.h"
#include "frame/page_notes.h"
#include "frame/scene.h"
#include "frame/screen_texts.h"
#include "platform/browser_page.h"
#include "sdl/choice_engine.h"
#include "shared/json_text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace boramnip {

// The JSON writer is the family's; the overlay and its tests use it by name.
using relko::append_json_string;
using relko::json_strings;
using relko::json_text;
using relko::JsonArray;
using relko::JsonObject;
using relko::JsonValue;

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
    ModalRecord modal;  // all empty when no dialog shows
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
    // Hands the page what the board holds when its text changed.
    void sync_board(const std::string& board);
    std::optional<std::string> board_cache;
    // Hands the page the guide's text the first time the page is there.
    void send_guide_once();
    bool guide_sent = false;
};

// The page's state for a frame: its texts and text boxes from the scene,
// the dialog worded for the page's pointer.
Payload payload_for(const Scene& scene, PagePointer pointer = PagePointer::Mouse);

// The command a word of the page stands for: "start", "next", "menu",
// "guide", and "answer:0" to "answer:9" for the option of that index.
std::optional<Command> page_command(std::string_view text);
// Carries out one action word if the current state accepts it, then gives
// the canvas the keyboard focus back. Returns whether it acted.
bool _handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge);

// The page presenter: before each update it lays the game out for the
// page's viewport and carries out the page's next word; after each draw it
// hands the page the frame's state and what the board holds.
class WebOverlay : public PagePresenter {
  public:
    BrowserOverlayBridge bridge;

    void before_update(ChoiceGame& game) override;
    void after_draw(ChoiceGame& game) override;

  private:
    // How the player points, as the page last reported it.
    PagePointer pointer_ = PagePointer::Mouse;
};

// Installs the overlay whatever the build, so native tests can drive it
// against a fake page: the game paints none of the page's texts on the
// canvas. The game owns the overlay.
WebOverlay& install_web_dom_overlay(ChoiceGame& game);
// The browser build installs the overlay; the desktop build returns the
// game as it was.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game);

}  // namespace boramnip

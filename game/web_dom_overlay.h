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
#include <map>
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

class BrowserPage;

// The states the overlay treats specially; every other state is active
// (here "playing" and "feedback"). No state of this game is game over.
inline constexpr std::string_view MENU_STATE = GAME_STATES.MENU;
inline constexpr std::string_view LEVEL_COMPLETE_STATE = GAME_STATES.LEVEL_COMPLETE;
inline constexpr std::string_view GAME_COMPLETE_STATE = GAME_STATES.GAME_COMPLETE;
inline constexpr std::string_view GAME_OVER_STATE = "game_over";
inline constexpr std::string_view LICENSE_STATE = GAME_STATES.LICENSE;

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

std::string _safe_text(const std::optional<std::string>& value);
std::string _lang_text(const ChoiceGame& game, std::string_view key,
                       std::string_view default_text = "");
bool _safe_is_last(const ChoiceGame& game);

// The renderer calls its level-complete operation with the summary lines
// and a last-level flag; without lines there are none, and without a flag
// the level manager decides.
ModalRecord _capture_level_complete(const ChoiceGame& game,
                                    const std::optional<Lines>& lines = std::nullopt,
                                    std::optional<bool> is_last_level = std::nullopt);
ModalRecord _capture_game_complete(const std::optional<Lines>& lines = std::nullopt);
ModalRecord _capture_license();

Payload _build_payload(const ChoiceGame& game, const OverlayCapture* capture);

// Takes any arguments and does nothing.
template <typename... Args>
void _noop(Args&&...) {}

// Header capture for games of the family whose renderer draws a level info
// panel. This game has none, so its table is empty.
using GameInfoCapture = std::function<std::optional<HudRecord>(ChoiceGame&, const LevelInfo&)>;
extern const std::map<std::string, GameInfoCapture, std::less<>> GAME_INFO_CAPTURES;
std::optional<HudRecord> _capture_game_info(std::string_view bundle, ChoiceGame& game,
                                            const std::optional<LevelInfo>& info);

void _reset_start_fields(ChoiceGame& game);
void _go_menu(ChoiceGame& game);
void _advance_level(ChoiceGame& game);
void _restart_current(ChoiceGame& game);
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

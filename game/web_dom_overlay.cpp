/*
 * Turns what the game draws into a JSON state for the hosting page, and the page's action words
 * into game commands. Installing replaces the renderer's operations with lambdas that note their
 * arguments in a shared capture, and wraps the game's update and draw. An update applies a waiting
 * action word before the game's own update runs. A draw empties the capture, lets the game's own
 * draw fill it, builds a payload from the capture and the game's view, and syncs it. The bridge
 * drops any std::exception from the page, so a failing page does not stop the loop.
 */
#include "web_dom_overlay.h"

#include "browser_page.h"
#include "platform_utils.h"

#include <exception>
#include <utility>

namespace boramnip {

namespace {

// Style entries follow the five fixed members at the same level, not in a nested object, so a
// style key should not repeat "x", "y", "w", "h" or "text".
JsonValue content_block_json(const ContentBlock& block) {
    JsonObject members{
        {"x", block.x}, {"y", block.y}, {"w", block.w}, {"h", block.h}, {"text", block.text}};
    for (const auto& [key, value] : block.style) {
        // The generic lambda is instantiated for each type a style value can hold, so a new
        // alternative needs a conversion to JsonValue.
        members.emplace_back(key, std::visit([](const auto& v) { return JsonValue(v); }, value));
    }
    return members;
}

}  // namespace

// ---- payload ---------------------------------------------------------------

JsonValue payload_json(const Payload& p) {
    JsonArray blocks;
    blocks.reserve(p.contentBlocks.size());
    for (const auto& block : p.contentBlocks) {
        blocks.push_back(content_block_json(block));
    }
    return JsonObject{{"menuVisible", p.menuVisible},
                      {"hudVisible", p.hudVisible},
                      {"modalVisible", p.modalVisible},
                      {"blockPointer", p.blockPointer},
                      {"leftLines", json_strings(p.leftLines)},
                      {"rightLines", json_strings(p.rightLines)},
                      {"centerLine", p.centerLine},
                      {"contentBlocks", std::move(blocks)},
                      {"toastText", p.toastText},
                      {"modalKicker", p.modalKicker},
                      {"modalTitle", p.modalTitle},
                      {"modalBody", p.modalBody},
                      {"modalLines", json_strings(p.modalLines)},
                      {"primaryAction", p.primaryAction},
                      {"primaryLabel", p.primaryLabel},
                      {"secondaryAction", p.secondaryAction},
                      {"secondaryLabel", p.secondaryLabel}};
}

// Visibility comes from the game's view, texts from the capture. A frame without a header bar gets
// an empty HudRecord, so old header lines are cleared rather than left standing.
Payload _build_payload(const ChoiceGame& game, const OverlayCapture& captured) {
    const PlayView& view = game.view();
    const bool active = view.on_board();
    const std::optional<ModalRecord>& modal = captured.modal;
    const HudRecord hud = captured.hud.value_or(HudRecord{});

    Payload p;
    p.menuVisible = view.state == PlayState::Menu;
    p.hudVisible = active;
    p.modalVisible = modal.has_value();
    // True on the menu and under any dialog; false on the board while no dialog is captured.
    p.blockPointer = p.menuVisible || modal.has_value();
    p.leftLines = hud.left_lines;
    p.rightLines = hud.right_lines;
    p.centerLine = hud.center_line;
    // Off the board, blocks and toast stay empty even if a toast was captured.
    if (active) {
        p.contentBlocks = game._build_web_content_blocks();
        p.toastText = captured.toast;
    }
    if (modal) {
        p.modalKicker = modal->modalKicker;
        p.modalTitle = modal->modalTitle;
        p.modalBody = modal->modalBody;
        p.modalLines = modal->modalLines;
        p.primaryAction = modal->primaryAction;
        p.primaryLabel = modal->primaryLabel;
        p.secondaryAction = modal->secondaryAction;
        p.secondaryLabel = modal->secondaryLabel;
    }
    return p;
}

// ---- bridge ----------------------------------------------------------------

BrowserPage* BrowserOverlayBridge::_bridge() const {
    // A lookup that throws counts the same as an absent page: callers only have to test for
    // nullptr.
    try {
        BrowserPage* page = browser_page();
        if (page != nullptr && page->has_game_ui()) {
            return page;
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

void BrowserOverlayBridge::focus() {
    if (BrowserPage* page = _bridge()) {
        try {
            page->focus_canvas();
        } catch (const std::exception&) {
        }
    }
}

// No page, no word, an empty word and a failed call all come back as nullopt, so the caller has a
// single case to check.
std::optional<std::string> BrowserOverlayBridge::consume_action() {
    BrowserPage* page = _bridge();
    if (page == nullptr) {
        return std::nullopt;
    }
    try {
        std::optional<std::string> word = page->consume_action();
        if (word && !word->empty()) {
            return word;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Without a page it returns before touching the cache, so a payload built meanwhile does not count
// as offered.
void BrowserOverlayBridge::sync(const Payload& payload) {
    BrowserPage* page = _bridge();
    if (page == nullptr) {
        return;
    }
    std::string text = json_text(payload_json(payload));
    // An empty cache equals no text, so the first payload is always offered.
    if (_cache == text) {
        return;
    }
    // Remembered before the call: a text the page failed to take is not
    // offered again, or a broken page would cost a call every frame.
    _cache = text;
    try {
        page->set_state(text);
    } catch (const std::exception&) {
    }
}

// ---- modal records ---------------------------------------------------------

ModalRecord _capture_level_complete(const Lines& lines, bool last) {
    // The flag changes only the wording; both variants send the same two action words, which
    // page_command must know.
    ModalRecord record;
    record.modalKicker = "ROUND CLEAR";
    if (last) {
        record.modalTitle = "마지막 단계를 마쳤습니다";
        record.modalBody = "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.";
        record.primaryLabel = "마무리 보기";
    } else {
        record.modalTitle = "단계를 마쳤습니다";
        record.modalBody = "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
        record.primaryLabel = "다음 단계";
    }
    record.modalLines = lines;
    record.primaryAction = "next";
    record.secondaryAction = "menu";
    record.secondaryLabel = "메인으로";
    return record;
}

ModalRecord _capture_game_complete(const Lines& lines) {
    // Filled by position: the order must follow ModalRecord's fields, and since nearly all are
    // strings, a swap would still compile.
    return ModalRecord{"COMPLETE",
                       "모든 단계를 마쳤습니다",
                       "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
                       lines,
                       "menu",
                       "메인으로",
                       "",
                       ""};
}

ModalRecord _capture_license() {
    return ModalRecord{
        "GUIDE", "게임 안내", "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.",
        {},      "menu",      "메인으로",
        "",      ""};
}

// ---- page actions ----------------------------------------------------------

std::optional<Command> page_command(std::string_view word) {
    // Words must match exactly, case included; anything else gives nullopt and is ignored.
    if (word == "start") {
        return Command::start();
    }
    if (word == "next") {
        return Command::next();
    }
    if (word == "menu") {
        return Command::menu();
    }
    return std::nullopt;
}

// For example, "next" becomes Command::next(); if the game accepts it, the canvas gets focus and
// the result is true. An unknown or refused word leaves the focus where it is.
bool _handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge) {
    if (!action) {
        return false;
    }
    const std::optional<Command> command = page_command(*action);
    if (!command || !game.apply(*command)) {
        return false;
    }
    bridge.focus();
    return true;
}

// ---- installation ----------------------------------------------------------

void WebOverlay::update() {
    // Runs first so that the game's own update already sees the command's effect in this frame. A
    // refused word is used up all the same.
    _handle_action(*game, bridge.consume_action(), bridge);
    own_update();
}

void WebOverlay::draw() {
    // The lambdas only set fields and never clear them; without this reset a toast or dialog would
    // stay in the payload after the game stopped drawing it.
    _relko_overlay_capture = OverlayCapture{};
    try {
        game->_reset_web_content_blocks();
    } catch (const std::exception&) {
    }
    own_draw();
    // Must follow own_draw, which fills the capture through the renderer's lambdas.
    bridge.sync(_build_payload(*game, _relko_overlay_capture));
}

// The game must outlive any use of the returned overlay, which points back to it. Install once per
// game: a second call would wrap the first overlay's update and draw.
std::shared_ptr<WebOverlay> install_web_dom_overlay(ChoiceGame& game, std::string bundle) {
    auto overlay = std::make_shared<WebOverlay>();
    overlay->game = &game;
    overlay->bundle = std::move(bundle);

    // The renderer's operations and the game's update and draw hold the
    // overlay; it holds only a plain pointer back, so nothing keeps itself
    // alive.
    game.set_page_build(true);
    if (UIRenderer* ui = game.ui_renderer.get()) {
        // Nothing to note here: the payload's menuVisible comes from the view's state.
        ui->draw_menu = [] {};
        ui->draw_license = [overlay](int /*scroll_offset*/) {
            overlay->_relko_overlay_capture.modal = _capture_license();
        };
        ui->draw_feedback = [overlay](const std::string& text, relko::Color /*color*/) {
            overlay->_relko_overlay_capture.toast = text;
        };
        ui->draw_level_complete = [overlay](const Lines& lines, bool is_last_level) {
            overlay->_relko_overlay_capture.modal = _capture_level_complete(lines, is_last_level);
        };
        ui->draw_game_complete = [overlay](const Lines& lines) {
            overlay->_relko_overlay_capture.modal = _capture_game_complete(lines);
        };
        ui->draw_top_bar = [overlay](const Lines& left_lines,
                                     const std::optional<std::string>& center_line,
                                     const std::optional<Lines>& right_lines) {
            // Copies the lines, since the references are good only during the call; an absent
            // centre or right part becomes empty.
            overlay->_relko_overlay_capture.hud = HudRecord{
                left_lines, center_line.value_or(std::string()), right_lines.value_or(Lines{})};
        };
    }

    // The originals must be moved out before the wrappers take their place, or own_update and
    // own_draw would hold the wrappers and call themselves without end.
    overlay->own_update = std::move(game.update);
    overlay->own_draw = std::move(game.draw);
    game.update = [overlay] { overlay->update(); };
    game.draw = [overlay] { overlay->draw(); };
    return overlay;
}

// The returned pointer can be dropped here because the lambdas stored in the game keep the overlay
// alive.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, std::string_view bundle) {
    if constexpr (IS_WEB_PLATFORM) {
        install_web_dom_overlay(game, std::string(bundle));
    }
    return game;
}

}  // namespace boramnip

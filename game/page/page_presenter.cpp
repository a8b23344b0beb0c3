#include "page/page_presenter.h"

#include "frame/board_text.h"
#include "platform/browser_page.h"

#include <charconv>
#include <exception>
#include <utility>

namespace boramnip {

namespace {

JsonValue content_block_json(const ContentBlock& block) {
    JsonObject members{
        {"x", block.x}, {"y", block.y}, {"w", block.w}, {"h", block.h}, {"text", block.text}};
    for (const auto& [key, value] : block.style) {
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
                      {"modalKicker", p.modal.modalKicker},
                      {"modalTitle", p.modal.modalTitle},
                      {"modalBody", p.modal.modalBody},
                      {"modalLines", json_strings(p.modal.modalLines)},
                      {"primaryAction", p.modal.primaryAction},
                      {"primaryLabel", p.modal.primaryLabel},
                      {"secondaryAction", p.modal.secondaryAction},
                      {"secondaryLabel", p.modal.secondaryLabel}};
}

Payload payload_for(const Scene& scene) {
    const Header header = scene.board ? scene.board->header : Header{};

    Payload p;
    p.menuVisible = scene.state == PlayState::Menu;
    p.hudVisible = scene.board.has_value();
    p.modalVisible = scene.dialog.has_value();
    p.blockPointer = p.menuVisible || scene.dialog.has_value();
    p.leftLines = header.left;
    p.rightLines = header.right.value_or(Lines{});
    p.centerLine = header.center.value_or(std::string());
    p.contentBlocks = page_text_boxes(scene);
    p.toastText = scene.toast;
    if (scene.dialog) {
        p.modal = *scene.dialog;
    }
    return p;
}

// ---- the page ----------------------------------------------------------------

BrowserPage* PagePresenter::page() const {
    try {
        BrowserPage* page = browser_page();
        if (page != nullptr && page->has_game_ui()) {
            return page;
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

void PagePresenter::focus_canvas() {
    if (BrowserPage* page = this->page()) {
        try {
            page->focus_canvas();
        } catch (const std::exception&) {
        }
    }
}

std::optional<std::string> PagePresenter::next_word() {
    BrowserPage* page = this->page();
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

void PagePresenter::send_state(const Payload& payload) {
    BrowserPage* page = this->page();
    if (page == nullptr) {
        return;
    }
    std::string text = json_text(payload_json(payload));
    if (sent_state_ == text) {
        return;
    }
    // Remembered before the call: a text the page failed to take is not
    // offered again, or a broken page would cost a call every frame.
    sent_state_ = text;
    try {
        page->set_state(text);
    } catch (const std::exception&) {
    }
}

void PagePresenter::send_board(const std::string& board) {
    BrowserPage* page = this->page();
    if (page == nullptr || sent_board_ == board) {
        return;
    }
    sent_board_ = board;
    try {
        page->set_board(board);
    } catch (const std::exception&) {
    }
}

void PagePresenter::send_guide_once() {
    if (guide_sent_) {
        return;
    }
    BrowserPage* page = this->page();
    if (page == nullptr) {
        return;
    }
    guide_sent_ = true;
    try {
        page->set_guide(guide_json());
    } catch (const std::exception&) {
    }
}

// ---- page actions ----------------------------------------------------------

std::optional<Command> page_command(std::string_view word) {
    if (word == "start") {
        return Command::start();
    }
    if (word == "next") {
        return Command::next();
    }
    if (word == "menu") {
        return Command::menu();
    }
    constexpr std::string_view answer = "answer:";
    if (word.size() == answer.size() + 1 && word.substr(0, answer.size()) == answer) {
        int index = -1;
        const char* first = word.data() + answer.size();
        const auto [end, error] = std::from_chars(first, word.data() + word.size(), index);
        if (error == std::errc() && end == word.data() + word.size() && index >= 0) {
            return Command::answer(index);
        }
    }
    return std::nullopt;
}

// ---- the viewport ------------------------------------------------------------

ScreenSize page_drawing_size(BrowserPage* page, ScreenSize landscape) {
    if (page == nullptr) {
        return landscape;
    }
    std::optional<CanvasMetrics> metrics;
    try {
        metrics = page->canvas_metrics();
    } catch (const std::exception&) {
    }
    if (!metrics || !metrics->viewportWidth || !metrics->viewportHeight) {
        return landscape;
    }
    return drawing_size_for_viewport(landscape, *metrics->viewportWidth, *metrics->viewportHeight);
}

void PagePresenter::before_update(CommandSink& game) {
    // Checked every frame: a turned phone is laid out anew at once, with the
    // question, the focus and the session kept.
    game.use_drawing_size(page_drawing_size(page(), landscape_));
    const std::optional<std::string> word = next_word();
    if (!word) {
        return;
    }
    const std::optional<Command> command = page_command(*word);
    if (command && game.apply(*command)) {
        focus_canvas();
    }
}

void PagePresenter::after_draw(const Scene& scene) {
    send_guide_once();
    send_state(payload_for(scene));
    send_board(board_json(scene.board_text));
}

}  // namespace boramnip

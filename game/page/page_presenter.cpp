/*
 * Carries the game to the web page and the page's words back. Before an update it reads the
 * viewport and pointer kind, then takes at most one word from the page and turns it into a name or
 * a command. After a draw it turns the scene into JSON texts for settings, state, board and
 * players, each sent only when it differs from the last one sent; the guide goes out once.
 * Exceptions from the page are swallowed, so the game runs on when a call fails or there is no
 * page.
 */
#include "page/page_presenter.h"

#include "frame/level_end_screen.h"

#include "content/page_protocol.h"
#include "frame/board_text.h"
#include "platform/browser_page.h"

#include <charconv>
#include <exception>
#include <utility>

namespace boramnip {

namespace {

namespace block_field = page_protocol::block;
namespace state_field = page_protocol::state;
namespace word = page_protocol::word;

// The style's entries are written flat beside the five fixed members, not nested, so the reserve
// counts both. Each style value is a variant, and the visit turns whichever type it holds into a
// JSON value.
JsonValue content_block_json(const ContentBlock& block) {
    JsonObject members;
    members.reserve(5 + block.style.size());
    members.emplace_back(block_field::x.name, block.x);
    members.emplace_back(block_field::y.name, block.y);
    members.emplace_back(block_field::w.name, block.w);
    members.emplace_back(block_field::h.name, block.h);
    members.emplace_back(block_field::text.name, block.text);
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
    JsonObject state;
    state.reserve(state_field::all.size());
    // The value is taken by copy and moved in, so the blocks array can be handed over without
    // copying its elements.
    const auto put = [&state](const page_protocol::Member& member, JsonValue value) {
        state.emplace_back(member.name, std::move(value));
    };
    put(state_field::menuVisible, p.menuVisible);
    put(state_field::hudVisible, p.hudVisible);
    put(state_field::modalVisible, p.modalVisible);
    put(state_field::blockPointer, p.blockPointer);
    put(state_field::leftLines, json_strings(p.leftLines));
    put(state_field::rightLines, json_strings(p.rightLines));
    put(state_field::centerLine, p.centerLine);
    put(state_field::contentBlocks, std::move(blocks));
    put(state_field::toastText, p.toastText);
    put(state_field::modalKicker, p.modal.modalKicker);
    put(state_field::modalTitle, p.modal.modalTitle);
    put(state_field::modalBody, p.modal.modalBody);
    put(state_field::modalLines, json_strings(p.modal.modalLines));
    put(state_field::primaryAction, p.modal.primaryAction);
    put(state_field::primaryLabel, p.modal.primaryLabel);
    put(state_field::secondaryAction, p.modal.secondaryAction);
    put(state_field::secondaryLabel, p.modal.secondaryLabel);
    put(state_field::thirdAction, p.modal.thirdAction);
    put(state_field::thirdLabel, p.modal.thirdLabel);
    put(state_field::menuNote, p.menuNote);
    return state;
}

// Builds the page's whole state from the scene alone, with the pointer deciding only the dialog's
// wording. It is complete each time, not a difference from the last frame, which lets send_state
// compare whole texts.
Payload payload_for(const Scene& scene, PagePointer pointer) {
    // Without a board the header is empty, so the lines below go out as empty lists and an empty
    // string and overwrite what an earlier board showed.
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
    p.menuNote = scene.farewell;
    if (scene.dialog) {
        // The scene's dialog names the keys; a touch player gets the words
        // for the buttons alone.
        p.modal = pointer == PagePointer::Mouse ? *scene.dialog
                  : scene.state == PlayState::LevelComplete
                      ? level_end_dialog(scene.level_end, scene.summary, scene.next_level, pointer)
                      : dialog_for(scene.state, scene.summary, pointer).value_or(*scene.dialog);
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

// Takes the word from the page. An empty word counts as none, so callers can rely on a non-empty
// text.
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

// The payload is turned into text before the comparison, so an unchanged scene costs the building
// of the text but no call to the page. With no page nothing is remembered, and the state is still
// sent once one appears.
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
    // Remembered before the call, as in send_state, so a failing page is not called again until
    // the board changes.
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
    // Set only once a page is there, so frames without one keep trying; set before the call, so a
    // failing one is not repeated.
    guide_sent_ = true;
    try {
        page->set_guide(guide_json());
    } catch (const std::exception&) {
    }
}

// Gives one of two shapes. With the chooser closed, only the shown flag and the members about the
// current player go out; with it open, the title, buttons and field state come between them.
std::string PagePresenter::players_json(const std::optional<PlayersScene>& players,
                                        const std::string& player, const std::string& log_file,
                                        bool roster, const std::vector<PagePlayerLog>& everyone) {
    namespace field = page_protocol::players;
    namespace button_field = page_protocol::player_button;
    JsonObject out;
    out.reserve(field::all.size());
    out.emplace_back(field::shown.name, players.has_value());
    // Shared by both shapes, so the page learns the player, the log and the roster even while the
    // chooser is closed. It appends to `out` by reference, so where it is called sets the members'
    // order.
    const auto whose = [&out, &player, &log_file, roster, &everyone] {
        out.emplace_back(field::player.name, player);
        out.emplace_back(field::log.name, log_file);
        out.emplace_back(field::roster.name, roster);
        JsonArray all;
        all.reserve(everyone.size());
        for (const PagePlayerLog& one : everyone) {
            all.push_back(JsonObject{{std::string(page_protocol::player_log::name.name), one.name},
                                     {std::string(page_protocol::player_log::log.name), one.log}});
        }
        out.emplace_back(field::everyone.name, std::move(all));
    };
    if (!players) {
        whose();
        return json_text(out);
    }
    JsonArray buttons;
    buttons.reserve(players->buttons.size());
    for (const ChooserButton& button : players->buttons) {
        buttons.push_back(
            JsonObject{{std::string(button_field::label.name), button.label},
                       {std::string(button_field::color.name), css_color(button.fill)},
                       {std::string(button_field::index.name), button.index},
                       {std::string(button_field::wide.name), button.wide}});
    }
    out.emplace_back(field::title.name, players->title);
    out.emplace_back(field::buttons.name, std::move(buttons));
    out.emplace_back(field::focus.name, players->focus);
    out.emplace_back(field::field.name, players->field.has_value());
    // The text still being composed is joined to the typed text, so the page gets the name as it
    // stands on screen.
    out.emplace_back(field::typed.name, players->typed + players->composing);
    out.emplace_back(field::message.name, players->message);
    out.emplace_back(field::pageLine.name, players->page_line);
    out.emplace_back(field::menu.name, players->menu);
    out.emplace_back(field::start.name, players->start);
    whose();
    return json_text(out);
}

void PagePresenter::send_players(const std::string& players) {
    BrowserPage* page = this->page();
    if (page == nullptr || sent_players_ == players) {
        return;
    }
    sent_players_ = players;
    try {
        page->set_players(players);
    } catch (const std::exception&) {
    }
}

// ---- page actions ----------------------------------------------------------

std::optional<Command> page_command(std::string_view text) {
    if (text == word::start) {
        return Command::start();
    }
    if (text == word::next) {
        return Command::next();
    }
    if (text == word::menu) {
        return Command::menu();
    }
    if (text == word::guide) {
        return Command::open_guide();
    }
    if (text == word::keep_playing) {
        return Command::keep_playing();
    }
    if (const auto command = button_command(text)) {
        return Command{*command};
    }
    if (text == word::players) {
        return Command::players();
    }
    constexpr std::string_view choose = word::choose;
    // The word must be followed by one to three characters, which bounds the index at 999 and
    // keeps the parse from overflowing an int.
    if (text.size() > choose.size() && text.size() <= choose.size() + 3 &&
        text.substr(0, choose.size()) == choose) {
        int index = -1;
        const char* first = text.data() + choose.size();
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), index);
        // The parse must reach the end of the text, so "1x" is refused, and a leading zero is
        // refused too: "7" and "0" pass, "07" does not. Each index thus has one spelling.
        if (error == std::errc() && end == text.data() + text.size() && index >= 0 &&
            (index == 0 || *first != '0')) {
            return Command::choose(index);
        }
        return std::nullopt;
    }
    constexpr std::string_view answer = word::answer;
    // Exactly one character may follow, so the index lies between 0 and 9; a longer tail falls
    // through to no command.
    if (text.size() == answer.size() + 1 && text.substr(0, answer.size()) == answer) {
        int index = -1;
        const char* first = text.data() + answer.size();
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), index);
        if (error == std::errc() && end == text.data() + text.size() && index >= 0) {
            return Command::answer(index);
        }
    }
    return std::nullopt;
}

// ---- the viewport ------------------------------------------------------------

namespace {

// No page and a failed read both give no metrics, which the two functions below turn into the
// landscape size and the mouse.
std::optional<CanvasMetrics> read_metrics(BrowserPage* page) {
    if (page == nullptr) {
        return std::nullopt;
    }
    try {
        return page->canvas_metrics();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The drawing size the page's viewport asks for: the landscape design size,
// or an upright stage; the landscape size when the page gave no viewport.
ScreenSize drawing_size_for(const std::optional<CanvasMetrics>& metrics, ScreenSize landscape) {
    // Both sides are needed: a width without a height says nothing about whether the stage should
    // be upright.
    if (!metrics || !metrics->viewportWidth || !metrics->viewportHeight) {
        return landscape;
    }
    return drawing_size_for_viewport(landscape, *metrics->viewportWidth, *metrics->viewportHeight);
}

// How the player points, as the page's metrics report it: by touch only
// when the page says so.
PagePointer page_pointer(const std::optional<CanvasMetrics>& metrics) {
    // A missing report counts as the mouse, whose dialogs are the scene's own.
    const bool touch = metrics && metrics->touchPointer && *metrics->touchPointer > 0;
    return touch ? PagePointer::Touch : PagePointer::Mouse;
}

}  // namespace

void PagePresenter::before_update(CommandSink& game) {
    // Checked every frame: a turned phone is laid out anew at once, with the
    // question, the focus and the session kept; a first touch changes the
    // dialogs' words at once.
    const std::optional<CanvasMetrics> metrics = read_metrics(page());
    // Size and pointer are set before the word is handled, so a command taken in this frame
    // already meets the new layout. The pointer is also kept for after_draw, which words the
    // dialogs with it.
    game.use_drawing_size(drawing_size_for(metrics, landscape_));
    pointer_ = page_pointer(metrics);
    game.use_touch_pointer(pointer_ == PagePointer::Touch);
    const std::optional<std::string> word = next_word();
    if (!word) {
        return;
    }
    constexpr std::string_view name = word::name;
    // The name is tested before the commands because what follows the prefix is free text: a
    // player's name must not be read as a command.
    if (std::string_view(*word).substr(0, name.size()) == name) {
        // The field keeps the keyboard while its name is not taken.
        game.give_name(std::string_view(*word).substr(name.size()));
        return;
    }
    const std::optional<Command> command = page_command(*word);
    // The menu's switch keeps the keys' focus on itself: the menu stays.
    if (command && game.apply(*command) && command->kind != Command::Kind::AlwaysRead) {
        focus_canvas();
    }
}

// Holds the one setting the page shows, as the scene has it, so the page's switch follows the
// game's value.
std::string settings_json(const Scene& scene) {
    return json_text(JsonObject{{std::string(page_protocol::settings::alwaysRead.name),
                                 JsonValue(scene.reads_every_question)}});
}

// Compares the setting itself, not its JSON, so an unchanged one costs no text at all.
void PagePresenter::send_settings(const Scene& scene) {
    BrowserPage* page = this->page();
    if (page == nullptr || sent_reads_every_question_ == scene.reads_every_question) {
        return;
    }
    sent_reads_every_question_ = scene.reads_every_question;
    try {
        page->set_settings(settings_json(scene));
    } catch (const std::exception&) {
    }
}

// Runs once the scene is final for the frame. Each send does its own page lookup and comparison,
// so a failure in one does not hold back the ones after it.
void PagePresenter::after_draw(const Scene& scene) {
    send_guide_once();
    // Before the state, so that the menu shows them as it appears.
    send_settings(scene);
    send_state(payload_for(scene, pointer_));
    send_board(board_json(scene.board_text));
    send_players(players_json(scene.players, player_, log_file_, roster_, everyone_));
}

}  // namespace boramnip

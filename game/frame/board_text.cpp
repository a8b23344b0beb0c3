/*
 * Turns the play view into the plain values a page can read in place of the canvas, and writes
 * those values as JSON. board_text_for takes the current trial, the count on show and the laid-out
 * option rectangles; it leaves the marks, tags and buttons of a BoardText empty. board_json then
 * writes whatever the value holds, those parts included. One constant table ties button commands
 * to the page's words and serves the lookups in both directions.
 */
#include "frame/board_text.h"

#include "content/language.h"
#include "content/levels.h"
#include "content/money_count.h"
#include "content/page_protocol.h"
#include "shared/json_text.h"

#include <algorithm>
#include <array>

namespace boramnip {

BoardText board_text_for(const PlayView& view) {
    BoardText board;
    // The trial is a pointer and may be null, so it is tested with the screen state before
    // anything reads through it.
    const Trial* trial = view.trial();
    if (!view.on_board() || view.level_study_active() || trial == nullptr) {
        return board;
    }
    const CountShown shown = view.count_shown();
    // The count is put into words only when subtotals show and the trial has money. A MakeAmount
    // question also has to be in its Walkthrough; until then its pictures are described even with
    // subtotals on.
    if (shown.subtotals && !trial->money.empty() &&
        (trial->task != QuestionTask::MakeAmount || view.state == PlayState::Walkthrough)) {
        // The count the board shows now, as words: its groups and total.
        for (const MoneyGroup& group : view.money.board.groups) {
            // Each group brings its own trailing comma, so two groups read "first, second, " and
            // the total follows without further joining.
            board.pieces.append(group_text(group)).append(", ");
        }
        board.pieces.append(total_text(view.money.board.total));
    } else {
        board.pieces = describe_pictures(trial->images);
    }
    if (view.introducing_make_amount && view.state != PlayState::Walkthrough) {
        // The sentence that introduces the new task, read before the question.
        board.prompt.assign(LanguageManager().text("make_intro")).append(" ");
    }
    // Appended, not assigned, because the introducing sentence and its space may already stand in
    // the prompt.
    board.prompt.append(trial->prompt);
    const auto& rects = view.layout.options;
    // The rectangles set the number of options, not the texts: with four rectangles and three
    // texts the fourth option gets an empty text, and texts beyond the last rectangle are dropped.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        board.options.push_back(
            {rects[i], i < trial->options.size() ? trial->options[i] : std::string(), {}, {}});
    }
    // Without rectangles the upper bound would be -1, below the lower bound 0, which std::clamp
    // does not allow; the focus then keeps its default -1. With three rectangles a focus of 5
    // becomes 2.
    if (!rects.empty()) {
        board.focus = std::clamp(view.focus, 0, static_cast<int>(rects.size()) - 1);
    }
    board.answering = view.answering();
    return board;
}

std::string board_json(const BoardText& board) {
    namespace field = page_protocol::board;
    namespace option_field = page_protocol::option;
    // The arrays are built first and moved into the outer object at the end, so neither local may
    // be read after that. The member names come from page_protocol, which keeps the spelling of
    // the keys out of this function.
    relko::JsonArray options;
    options.reserve(board.options.size());
    for (const BoardOption& option : board.options) {
        relko::JsonObject members;
        members.emplace_back(option_field::x.name, option.rect.x);
        members.emplace_back(option_field::y.name, option.rect.y);
        members.emplace_back(option_field::w.name, option.rect.w);
        members.emplace_back(option_field::h.name, option.rect.h);
        members.emplace_back(option_field::text.name, option.text);
        members.emplace_back(option_field::mark.name, option.mark);
        members.emplace_back(option_field::tag.name, option.tag);
        options.push_back(std::move(members));
    }
    namespace button_field = page_protocol::button;
    relko::JsonArray buttons;
    for (const BoardButton& button : board.buttons) {
        relko::JsonObject members;
        members.emplace_back(button_field::x.name, button.rect.x);
        members.emplace_back(button_field::y.name, button.rect.y);
        members.emplace_back(button_field::w.name, button.rect.w);
        members.emplace_back(button_field::h.name, button.rect.h);
        members.emplace_back(button_field::text.name, button.text);
        members.emplace_back(button_field::word.name, button.word);
        members.emplace_back(button_field::primary.name, button.primary);
        members.emplace_back(button_field::fontSize.name, button.font_size);
        buttons.push_back(std::move(members));
    }
    relko::JsonObject members;
    members.emplace_back(field::pieces.name, board.pieces);
    members.emplace_back(field::prompt.name, board.prompt);
    members.emplace_back(field::options.name, std::move(options));
    members.emplace_back(field::focus.name, board.focus);
    members.emplace_back(field::answering.name, board.answering);
    members.emplace_back(field::buttons.name, std::move(buttons));
    return relko::json_text(members);
}

namespace {

struct ButtonWord {
    Command::Kind command;
    std::string_view word;
};
// Both lookups return the first match, so a command or a word listed twice would hide its later
// row. The array's size follows from its rows.
constexpr std::array kButtonWords{
    ButtonWord{Command::Kind::Next, page_protocol::word::next},
    ButtonWord{Command::Kind::Help, page_protocol::word::help},
    ButtonWord{Command::Kind::Repeat, page_protocol::word::repeat},
    ButtonWord{Command::Kind::Rest, page_protocol::word::rest},
    ButtonWord{Command::Kind::Resume, page_protocol::word::resume},
    ButtonWord{Command::Kind::ReadAloud, page_protocol::word::read},
    ButtonWord{Command::Kind::AlwaysRead, page_protocol::word::alwaysRead},
};

}  // namespace

// The view handed back refers to constant text of static storage, so it stays valid after the
// call.
std::optional<std::string_view> button_word(Command::Kind command) {
    for (const ButtonWord& entry : kButtonWords) {
        if (entry.command == command) {
            return entry.word;
        }
    }
    return std::nullopt;
}

// The word must match exactly, case included; for any other word the result is empty and the
// caller has to test it.
std::optional<Command::Kind> button_command(std::string_view word) {
    for (const ButtonWord& entry : kButtonWords) {
        if (entry.word == word) {
            return entry.command;
        }
    }
    return std::nullopt;
}

}  // namespace boramnip

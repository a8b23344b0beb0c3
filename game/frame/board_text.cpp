#include "frame/board_text.h"

#include "content/levels.h"
#include "content/page_protocol.h"
#include "shared/json_text.h"

#include <algorithm>

namespace boramnip {

BoardText board_text_for(const PlayView& view) {
    BoardText board;
    const Trial* trial = view.trial();
    if (!view.on_board() || view.level_study_active() || trial == nullptr) {
        return board;
    }
    board.pieces = describe_pictures(trial->images);
    board.prompt = trial->prompt;
    const auto& rects = view.layout.options;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        board.options.push_back(
            {rects[i], i < trial->options.size() ? trial->options[i] : std::string()});
    }
    if (!rects.empty()) {
        board.focus = std::clamp(view.focus, 0, static_cast<int>(rects.size()) - 1);
    }
    board.answering = view.answering();
    return board;
}

std::string board_json(const BoardText& board) {
    namespace field = page_protocol::board;
    namespace option_field = page_protocol::option;
    relko::JsonArray options;
    options.reserve(board.options.size());
    for (const BoardOption& option : board.options) {
        relko::JsonObject members;
        members.emplace_back(option_field::x.name, option.rect.x);
        members.emplace_back(option_field::y.name, option.rect.y);
        members.emplace_back(option_field::w.name, option.rect.w);
        members.emplace_back(option_field::h.name, option.rect.h);
        members.emplace_back(option_field::text.name, option.text);
        options.push_back(std::move(members));
    }
    relko::JsonObject members;
    members.emplace_back(field::pieces.name, board.pieces);
    members.emplace_back(field::prompt.name, board.prompt);
    members.emplace_back(field::options.name, std::move(options));
    members.emplace_back(field::focus.name, board.focus);
    members.emplace_back(field::answering.name, board.answering);
    return relko::json_text(members);
}

}  // namespace boramnip

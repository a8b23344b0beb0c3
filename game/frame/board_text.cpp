#include "frame/board_text.h"

#include "content/levels.h"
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
    relko::JsonArray options;
    options.reserve(board.options.size());
    for (const BoardOption& option : board.options) {
        options.push_back(relko::JsonObject{{"x", option.rect.x},
                                            {"y", option.rect.y},
                                            {"w", option.rect.w},
                                            {"h", option.rect.h},
                                            {"text", option.text}});
    }
    return relko::json_text(relko::JsonObject{{"pieces", board.pieces},
                                              {"prompt", board.prompt},
                                              {"options", std::move(options)},
                                              {"focus", board.focus},
                                              {"answering", board.answering}});
}

}  // namespace boramnip

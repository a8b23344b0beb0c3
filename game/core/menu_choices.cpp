#include "core/menu_choices.h"

#include "core/play_core.h"

#include <algorithm>

namespace boramnip {

std::vector<MenuChoice> menu_choices(const PlayView& view) {
    std::vector<MenuChoice> choices;
    if (view.kept_level) {
        choices.push_back(MenuChoice::Resume);
        choices.push_back(MenuChoice::FromStart);
    }
    if (view.players.current && (view.kept_level || view.players.count > 1)) {
        choices.push_back(MenuChoice::SwitchPlayer);
    }
    if (view.players.current && view.players.count > 1) {
        choices.push_back(MenuChoice::EditPlayer);
    }
    return choices;
}

Command command_of(MenuChoice choice) {
    switch (choice) {
        case MenuChoice::Resume:
            return Command::resume();
        case MenuChoice::FromStart:
            return Command::start();
        case MenuChoice::SwitchPlayer:
            return Command::players();
        case MenuChoice::EditPlayer:
            return Command::edit_player();
    }
    return Command::start();
}

std::vector<relko::Rect> menu_choice_rects(const Layout& layout, int count) {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    std::vector<relko::Rect> rects;
    if (layout.upright()) {
        const int height = 130;
        const int gap = 20;
        const int top = H / 2 - 200;
        for (int i = 0; i < count; ++i) {
            rects.push_back({60, top + i * (height + gap), W - 120, height});
        }
        return rects;
    }
    const int gap = 30;
    // Two lines of a label fit: "이어 하기: 12단계부터" is wider than a button.
    const int width = std::min(400, (W - 80 - (count - 1) * gap) / std::max(count, 1));
    const int x0 = (W - count * width - (count - 1) * gap) / 2;
    for (int i = 0; i < count; ++i) {
        rects.push_back({x0 + i * (width + gap), H / 2 - 80, width, 150});
    }
    return rects;
}

}  // namespace boramnip

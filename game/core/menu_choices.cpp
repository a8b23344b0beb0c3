#include "core/menu_choices.h"

#include "core/play_core.h"

namespace boramnip {

std::vector<MenuChoice> player_menu_choices(const PlayView& view) {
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

std::vector<MenuChoice> menu_choices(const PlayView& view) {
    std::vector<MenuChoice> choices = player_menu_choices(view);
    if (!view.kept_level) {
        choices.insert(choices.begin(), MenuChoice::Start);
    }
    choices.push_back(MenuChoice::Guide);
    choices.push_back(MenuChoice::Records);
    return choices;
}

Command command_of(MenuChoice choice) {
    switch (choice) {
        case MenuChoice::Start:
        case MenuChoice::FromStart:
            return Command::start();
        case MenuChoice::Resume:
            return Command::resume();
        case MenuChoice::SwitchPlayer:
            return Command::players();
        case MenuChoice::EditPlayer:
            return Command::edit_player();
        case MenuChoice::Guide:
            return Command::open_guide();
        case MenuChoice::Records:
            return Command::open_records();
    }
    return Command::start();
}

}  // namespace boramnip

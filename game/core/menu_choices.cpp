/*
 * Builds the menu's list from the view and turns a chosen entry into the command that carries it
 * out. player_menu_choices() gives the entries that depend on the kept level and the players;
 * menu_choices() starts from that list and puts the other entries around it, so the two agree on
 * their shared order.
 */
#include "core/menu_choices.h"

#include "core/play_core.h"

#include <algorithm>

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
    // With a kept level Resume already leads the list, so either way the first entry starts play.
    if (!view.kept_level) {
        choices.insert(choices.begin(), MenuChoice::Start);
    }
    // The page has a "사람 바꾸기" of its own beside these; the drawn menu
    // shows it whenever there are players, so that a second one can be added
    // without a key.
    if (view.players.current &&
        std::find(choices.begin(), choices.end(), MenuChoice::SwitchPlayer) == choices.end()) {
        // Reached only without a kept level, so Start is already in the list and begin() + 1 is
        // valid: {Start} becomes {Start, SwitchPlayer}.
        choices.insert(choices.begin() + 1, MenuChoice::SwitchPlayer);
    }
    choices.push_back(MenuChoice::Guide);
    choices.push_back(MenuChoice::Records);
    choices.push_back(MenuChoice::AlwaysRead);
    return choices;
}

Command command_of(MenuChoice choice) {
    switch (choice) {
        case MenuChoice::Start:
        // Both start at the first level; start_game() drops the kept one.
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
        case MenuChoice::AlwaysRead:
            return Command::always_read();
    }
    return Command::start();
}

}  // namespace boramnip

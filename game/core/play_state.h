// The screens a session moves through.
#pragma once

#include <array>
#include <string_view>

namespace boramnip {

// Walkthrough: after a wrong answer, the count shown until the player goes
// on. Records: the desktop's records screen, opened from the menu (the
// browser page has a records view of its own and never enters it).
// QuitQuestion: "그만할까요?" over the board, asked before a touch of
// "그만하기" leaves the level; the board and its toast wait under it.
enum class PlayState {
    Menu,
    Playing,
    Feedback,
    Walkthrough,
    LevelComplete,
    GameComplete,
    Guide,
    Records,
    QuitQuestion
};

inline constexpr std::array<PlayState, 9> kPlayStates{
    PlayState::Menu,        PlayState::Playing,       PlayState::Feedback,
    PlayState::Walkthrough, PlayState::LevelComplete, PlayState::GameComplete,
    PlayState::Guide,       PlayState::Records,       PlayState::QuitQuestion};

// The start menu's buttons, in the order shown and focused. AlwaysRead is
// the switch "늘 읽어 주기", which the game keeps around the core.
enum class MenuChoice { Start, Guide, Records, AlwaysRead };
inline constexpr std::array<MenuChoice, 4> kMenuChoices{
    MenuChoice::Start, MenuChoice::Guide, MenuChoice::Records, MenuChoice::AlwaysRead};
// The menu's button at the keys' focus, held within the menu.
constexpr MenuChoice menu_choice(int focus) {
    const int last = static_cast<int>(kMenuChoices.size()) - 1;
    return kMenuChoices[static_cast<std::size_t>(focus < 0 ? 0 : focus > last ? last : focus)];
}

// The state's name as the logs and tests spell it: "menu", "playing", ...
constexpr std::string_view to_string(PlayState state) {
    switch (state) {
        case PlayState::Menu:
            return "menu";
        case PlayState::Playing:
            return "playing";
        case PlayState::Feedback:
            return "feedback";
        case PlayState::Walkthrough:
            return "walkthrough";
        case PlayState::LevelComplete:
            return "level_complete";
        case PlayState::GameComplete:
            return "game_complete";
        case PlayState::Guide:
            return "guide";
        case PlayState::Records:
            return "records";
        case PlayState::QuitQuestion:
            return "quit_question";
    }
    return "";
}

}  // namespace boramnip

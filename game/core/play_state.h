// The screens a session moves through.
#pragma once

#include <array>
#include <string_view>

namespace boramnip {

// Records: the desktop's records screen, opened from the menu (the browser
// page has a records view of its own and never enters it).
enum class PlayState { Menu, Playing, Feedback, LevelComplete, GameComplete, Guide, Records };

inline constexpr std::array<PlayState, 7> kPlayStates{
    PlayState::Menu,         PlayState::Playing, PlayState::Feedback, PlayState::LevelComplete,
    PlayState::GameComplete, PlayState::Guide,   PlayState::Records};

// The state's name as the logs and tests spell it: "menu", "playing", ...
constexpr std::string_view to_string(PlayState state) {
    switch (state) {
        case PlayState::Menu:
            return "menu";
        case PlayState::Playing:
            return "playing";
        case PlayState::Feedback:
            return "feedback";
        case PlayState::LevelComplete:
            return "level_complete";
        case PlayState::GameComplete:
            return "game_complete";
        case PlayState::Guide:
            return "guide";
        case PlayState::Records:
            return "records";
    }
    return "";
}

}  // namespace boramnip

// The screens a session moves through.
#pragma once

#include <array>
#include <string_view>

namespace boramnip {

enum class PlayState { Menu, Playing, Feedback, LevelComplete, GameComplete, License };

inline constexpr std::array<PlayState, 6> kPlayStates{
    PlayState::Menu,          PlayState::Playing,      PlayState::Feedback,
    PlayState::LevelComplete, PlayState::GameComplete, PlayState::License};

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
        case PlayState::License:
            return "license";
    }
    return "";
}

}  // namespace boramnip

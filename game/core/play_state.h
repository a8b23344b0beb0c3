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
    QuitQuestion,    // "그만할까요?"
    Chooser,         // "누가 하시나요?"
    NameField,       // a new player's name, or the current player's to change
    RemoveQuestion,  // "정말 지울까요?"
};

inline constexpr std::array<PlayState, 12> kPlayStates{
    PlayState::Menu,        PlayState::Playing,       PlayState::Feedback,
    PlayState::Walkthrough, PlayState::LevelComplete, PlayState::GameComplete,
    PlayState::Guide,       PlayState::Records,       PlayState::QuitQuestion,
    PlayState::Chooser,     PlayState::NameField,     PlayState::RemoveQuestion};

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
        case PlayState::Chooser:
            return "chooser";
        case PlayState::NameField:
            return "name_field";
        case PlayState::RemoveQuestion:
            return "remove_question";
    }
    return "";
}

}  // namespace boramnip

// What the player asked for, whatever the input: a key, the mouse, a finger
// or a button of the browser page all become one of these at the edge.
#pragma once

#include "shared/rect_focus.h"

namespace boramnip {

struct Command {
    enum class Kind {
        Confirm,      // Space or Return
        Press,        // a press on the screen; `option` is the option hit, or -1
        Back,         // Escape
        OpenGuide,    // I
        OpenRecords,  // R, on the desktop
        Focus,        // an arrow key
        Scroll,       // the wheel; `steps` up (negative: down)
        Start,        // the page's "start"
        Next,         // the page's "next"; the walkthrough's and a level end's "다음"
        Menu,         // the page's "menu": during play first the quit question
        Answer,       // the page's "answer:N": option N, only while answering
        Help,         // the question's "도움": one more step of help (H)
        Repeat,       // a level end's "이 단계 다시 하기"
        Rest,         // the rest offer's "쉬어 가기": stop, the place kept
        Resume,       // the menu's way back to the place a rest kept
        KeepPlaying,  // the quit question's "계속하기": back to the board as it was
        Players,      // the menu's "사람 바꾸기": the chooser
        Choose,       // the page's "choose:N": a button of the players' screens or the menu's
        EditPlayer,  // the menu's "이름 고치기": the current player's name, to change or remove
        Erase,       // Backspace in the name field
        Quit,        // the window closed or the program was told to stop
        ReadAloud,   // "읽어 주기" (S): the screen read aloud; no rule of play
        AlwaysRead,  // "늘 읽어 주기" switched: each new question read by itself
        Everyone,    // the desktop records screen's "모두 보기": every player's line
    };
    Kind kind = Kind::Confirm;
    int option = -1;
    int steps = 0;
    relko::FocusMove move = relko::FocusMove::Down;
    friend constexpr bool operator==(const Command&, const Command&) = default;

    static constexpr Command confirm() { return {Kind::Confirm}; }
    static constexpr Command press(int option_hit) { return {Kind::Press, option_hit}; }
    static constexpr Command back() { return {Kind::Back}; }
    static constexpr Command open_guide() { return {Kind::OpenGuide}; }
    static constexpr Command open_records() { return {Kind::OpenRecords}; }
    static constexpr Command focus(relko::FocusMove to) { return {Kind::Focus, -1, 0, to}; }
    static constexpr Command scroll(int steps_up) { return {Kind::Scroll, -1, steps_up}; }
    static constexpr Command start() { return {Kind::Start}; }
    static constexpr Command next() { return {Kind::Next}; }
    static constexpr Command menu() { return {Kind::Menu}; }
    static constexpr Command answer(int option_index) { return {Kind::Answer, option_index}; }
    static constexpr Command help() { return {Kind::Help}; }
    static constexpr Command repeat() { return {Kind::Repeat}; }
    static constexpr Command rest() { return {Kind::Rest}; }
    static constexpr Command resume() { return {Kind::Resume}; }
    static constexpr Command keep_playing() { return {Kind::KeepPlaying}; }
    static constexpr Command players() { return {Kind::Players}; }
    static constexpr Command erase() { return {Kind::Erase}; }
    static constexpr Command choose(int button) { return {Kind::Choose, button}; }
    static constexpr Command edit_player() { return {Kind::EditPlayer}; }
    static constexpr Command quit() { return {Kind::Quit}; }
    static constexpr Command read_aloud() { return {Kind::ReadAloud}; }
    static constexpr Command always_read() { return {Kind::AlwaysRead}; }
    static constexpr Command everyone() { return {Kind::Everyone}; }
};

}  // namespace boramnip

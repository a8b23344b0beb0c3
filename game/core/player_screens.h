// Who is playing, as the screens show it: the chooser ("누가 하시나요?")
// with a button per player on the page shown, the page buttons and "새로
// 오신 분", and the name field for a new player. The rules are the play
// core's (player_screens.cpp); the roster comes through its port.
#pragma once

#include "content/roster.h"
#include "core/layout.h"

#include <optional>
#include <string>
#include <vector>

namespace boramnip {

// What a button of the chooser or the name field does.
enum class PlayerButtonKind {
    Player,         // plays as `player`
    Page,           // shows page `page`
    Previous,       // one page back (when the pages outnumber their buttons)
    Next,           // one page on
    NewPlayer,      // "새로 오신 분": the name field
    Accept,         // the name field's "이대로 하기"
    Cancel,         // the name field's "돌아가기"
    Remove,         // the current player's name field: "이 분 지우기", behind a question
    ConfirmRemove,  // "정말 지울까요?": "지우기"
    KeepPlayer,     // "정말 지울까요?": "그만두기"
};

struct PlayerButton {
    PlayerButtonKind kind = PlayerButtonKind::Player;
    PlayerId player = 0;
    int page = 0;
    std::string name;  // a player's
    int color = 0;     // a player's: its place in PLAYER_COLORS
    friend bool operator==(const PlayerButton&, const PlayerButton&) = default;
};

struct PlayersView {
    // Who plays now; nothing before one is chosen (or without a roster).
    std::optional<PlayerId> current;
    std::string current_name;
    int count = 0;  // players on the device
    // The chooser's or the name field's buttons, in the order of the
    // layout's options (presses and the focus go by those).
    std::vector<PlayerButton> buttons;
    int page = 0;
    int pages = 1;
    // The name field: what is typed so far, and what the input method is
    // still composing (shown, not yet part of the name).
    std::string typed;
    std::string composing;
    // Why the last name or change was not taken, for the kind message.
    std::optional<RosterProblem> problem;
    // The name field changes the current player's name (else it adds one).
    bool renaming = false;
    // A player was just removed: the chooser says their log was kept.
    bool removed = false;
    friend bool operator==(const PlayersView&, const PlayersView&) = default;
};

// The chooser's buttons laid out for `buttons` (the page's players first,
// then page buttons, then "새로 오신 분"), large enough for a finger.
std::vector<relko::Rect> chooser_rects(const Layout& layout,
                                       const std::vector<PlayerButton>& buttons);
// The name field's box, and its two buttons below it.
relko::Rect name_field_box(const Layout& layout);
std::vector<relko::Rect> name_field_rects(const Layout& layout, int count);

}  // namespace boramnip

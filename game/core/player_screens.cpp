// The chooser's and the name field's rules, and where their buttons go.
#include "content/chooser_pages.h"
#include "content/player_name.h"
#include "content/player_progress.h"
#include "core/menu_choices.h"
#include "core/play_core.h"

#include <algorithm>

namespace boramnip {

using relko::Rect;

namespace {

// The page capacity follows the screen's orientation. Both the paging in open_chooser and the row
// count in chooser_rects take it from here, so a page never holds more players than the grid was
// divided for.
ChooserShape chooser_shape(const Layout& layout) {
    return layout.upright() ? UPRIGHT_CHOOSER : LANDSCAPE_CHOOSER;
}

// `count` buttons of `width` in a row centred on the screen at `y`.
void centred_row(std::vector<Rect>& out, int screen_width, int y, int count, int width, int height,
                 int gap) {
    // There is one gap fewer than there are buttons. On a 1280 wide screen, three buttons of 330
    // with gaps of 24 take 1038, so the first starts at x 121 and the next at 475 and 829. A
    // shorter last row is centred by itself and does not line up with the columns above.
    const int total = count * width + (count - 1) * gap;
    const int x0 = (screen_width - total) / 2;
    for (int i = 0; i < count; ++i) {
        out.push_back({x0 + i * (width + gap), y, width, height});
    }
}

// The last UTF-8 character of `text` gone.
void erase_last_character(std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so bytes are dropped from the end until one
    // that is not a continuation, the character's first byte, has gone too. "가" is EA B0 80: 80
    // and B0 are popped and the loop goes on, then EA is popped and it stops. Removing a single
    // byte would leave broken text. An empty string stays empty.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            return;
        }
    }
}

}  // namespace

// Works from the bottom up: the new-player button is fixed near the lower edge, the paging rows
// sit above it, and the player grid shares what height is left. The rectangles come out in the
// order players, paging, new player, which has to be the order of `buttons`, because focus and
// presses use one index for both lists.
std::vector<Rect> chooser_rects(const Layout& layout, const std::vector<PlayerButton>& buttons) {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const bool upright = layout.upright();
    const int players =
        static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](const PlayerButton& b) {
            return b.kind == PlayerButtonKind::Player;
        }));
    const int paging =
        static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](const PlayerButton& b) {
            return b.kind == PlayerButtonKind::Page || b.kind == PlayerButtonKind::Previous ||
                   b.kind == PlayerButtonKind::Next;
        }));
    const int columns = upright ? 2 : 3;
    const int rows = chooser_shape(layout).players_per_page / columns;
    const int margin = upright ? 40 : 120;
    const int gap = upright ? 28 : 24;
    const int top = upright ? 240 : 140;
    const int new_height = upright ? 150 : 86;
    const int new_y = H - new_height - (upright ? 60 : 24);
    const int page_height = upright ? 100 : 68;
    const int page_rows = upright && paging > 4 ? 2 : 1;
    // A block of paging rows has no gap after its last row, hence the +16. On a 720 high landscape
    // screen new_y is 610, so one row starts at 610 - 24 - 84 + 16 = 518 and ends at 586, 24 above
    // the new-player button.
    const int page_y = new_y - 24 - page_rows * (page_height + 16) + 16;
    const int grid_bottom = (paging > 0 ? page_y : new_y) - 24;
    const int width = (W - 2 * margin - (columns - 1) * gap) / columns;
    // The height is divided by the rows of a full page, not by the rows in use, so buttons keep
    // their size on a page with few players. With the paging row at 518, grid_bottom is 494; three
    // rows would then get (494 - 140 - 48) / 3 = 102 each.
    const int height =
        std::clamp((grid_bottom - top - (rows - 1) * gap) / rows, 60, upright ? 210 : 130);

    std::vector<Rect> rects;
    rects.reserve(buttons.size());
    for (int row = 0; row * columns < players; ++row) {
        const int in_row = std::min(columns, players - row * columns);
        centred_row(rects, W, top + row * (height + gap), in_row, width, height, gap);
    }
    const int per_row = upright ? 4 : 8;
    for (int row = 0; row * per_row < paging; ++row) {
        const int in_row = std::min(per_row, paging - row * per_row);
        centred_row(rects, W, page_y + row * (page_height + 16), in_row, upright ? 190 : 130,
                    page_height, 16);
    }
    // The one button that is neither a player nor paging is the new-player button, last in the
    // list.
    if (rects.size() < buttons.size()) {
        const int new_width = upright ? W - 2 * margin : 460;
        rects.push_back({(W - new_width) / 2, new_y, new_width, new_height});
    }
    return rects;
}

Rect name_field_box(const Layout& layout) {
    const int W = layout.screen.width;
    return layout.upright() ? Rect{40, 360, W - 80, 140} : Rect{220, 280, W - 440, 110};
}

// Upright buttons are stacked 180 apart, at y 720, 900 and 1080. In landscape they share one row,
// and three of them get narrower so that the removal button fits: 3 * 360 + 2 * 30 = 1140. Two
// take 840, which on a 1280 wide screen is exactly the span of the name box above, 220 to 1060.
std::vector<Rect> name_field_rects(const Layout& layout, int count) {
    const int W = layout.screen.width;
    std::vector<Rect> rects;
    if (layout.upright()) {
        for (int i = 0; i < count; ++i) {
            rects.push_back({40, 720 + i * 180, W - 80, 150});
        }
        return rects;
    }
    centred_row(rects, W, 540, count, count > 2 ? 360 : 400, 110, count > 2 ? 30 : 40);
    return rects;
}

// Keeps only the address of the store. An empty roster also goes to the chooser, where the
// new-player button is then the only one.
void PlayCore::use_players(RosterStore& store) {
    players_ = &store;
    const Roster roster = store.roster();
    if (roster.size() == 1) {
        play_as(roster.players().front().id);
    } else {
        open_chooser();
    }
}

// Returns true when the command was taken, even if all it did was put up a problem message, and
// false when the current state has no use for it. Without a store nothing is taken here.
bool PlayCore::act_on_players(const Command& command) {
    using Kind = Command::Kind;
    const PlayState state = view_.state;
    if (players_ == nullptr) {
        return false;
    }
    if (state == PlayState::Menu) {
        if (command.kind == Kind::Choose) {
            // The menu's list is built anew from the view, so the option is checked against the
            // choices offered at this moment. The choice is then turned into its own command and
            // sent through act(), the same way as if it had been given directly.
            const std::vector<MenuChoice> choices = player_menu_choices(view_);
            if (command.option < 0 || command.option >= static_cast<int>(choices.size())) {
                return false;
            }
            return act(command_of(choices[static_cast<std::size_t>(command.option)]));
        }
        if (command.kind == Kind::EditPlayer && view_.players.current) {
            view_.farewell = false;
            open_name_field(true);
            return true;
        }
        if (command.kind != Kind::Players) {
            return false;
        }
        view_.farewell = false;
        open_chooser();
        return true;
    }
    if (state != PlayState::Chooser && state != PlayState::NameField &&
        state != PlayState::RemoveQuestion) {
        return false;
    }
    switch (command.kind) {
        // Confirm uses the focus as an index into the buttons, while Focus moves it over the
        // laid-out rectangles; this holds together because both lists are in the same order.
        case Kind::Confirm:
            return press_player_button(view_.focus);
        case Kind::Press:
        case Kind::Choose:
            return press_player_button(command.option);
        case Kind::Focus:
            view_.focus = relko::move_rect_focus(view_.layout.options, view_.focus, command.move);
            return true;
        // Only finished text is erased; with nothing typed the command is refused, even while text
        // is being composed.
        case Kind::Erase:
            if (state != PlayState::NameField || view_.players.typed.empty()) {
                return false;
            }
            erase_last_character(view_.players.typed);
            view_.players.problem.reset();
            return true;
        // Steps back one screen: from the removal question to the name field, from a new player's
        // name to the chooser page it was opened from, and from renaming or the chooser to the
        // current player's menu. With nobody chosen, as after a removal, the chooser cannot be
        // left this way.
        case Kind::Back:
        case Kind::Menu:
            if (state == PlayState::RemoveQuestion) {
                open_name_field(true);
                return true;
            }
            if (state == PlayState::NameField && !view_.players.renaming) {
                open_chooser(view_.players.page);
                return true;
            }
            if (view_.players.current) {
                play_as(*view_.players.current);
                return true;
            }
            return false;
        // Taken without changing anything here, so the screen stays as it is.
        case Kind::Quit:
            return true;
        default:
            return false;
    }
}

// Rebuilds the chooser from a fresh copy of the roster. An asked page wins over the current
// player's page. The name field's text, the problem and the removed and renaming flags are all
// cleared, so a caller that wants a message on the chooser has to set it after this call.
void PlayCore::open_chooser(std::optional<int> asked_page) {
    const Roster roster = players_->roster();
    const std::vector<PlayerId> order = roster.chooser_order();
    const ChooserPages pages(static_cast<int>(order.size()), chooser_shape(layout_));
    int page = asked_page.value_or(0);
    if (view_.players.current && !asked_page) {
        // The one who plays now finds their own button on the page shown.
        const auto place = std::find(order.begin(), order.end(), *view_.players.current);
        if (place != order.end()) {
            page = pages.page_of(static_cast<int>(place - order.begin()));
        }
    }
    // The roster may have shrunk since the page number was stored, so it is brought back into
    // range. This relies on ChooserPages giving at least one page, even for an empty roster.
    page = std::clamp(page, 0, static_cast<int>(pages.pages().size()) - 1);
    PlayersView& players = view_.players;
    players.count = static_cast<int>(roster.size());
    players.page = page;
    players.pages = static_cast<int>(pages.pages().size());
    players.typed.clear();
    players.composing.clear();
    players.problem.reset();
    players.removed = false;
    players.renaming = false;
    players.buttons.clear();
    view_.focus = 0;
    const ChooserPage shown = pages.pages()[static_cast<std::size_t>(page)];
    for (int place = shown.first; place < shown.first + shown.count; ++place) {
        // The id comes from this same roster copy, so the lookup finds its player.
        const Player& player = *roster.find(order[static_cast<std::size_t>(place)]);
        if (view_.players.current == player.id) {
            view_.focus = static_cast<int>(players.buttons.size());
        }
        players.buttons.push_back(
            {PlayerButtonKind::Player, player.id, page, player.name, player.color});
    }
    if (pages.page_buttons_shown()) {
        for (int other = 0; other < players.pages; ++other) {
            players.buttons.push_back({PlayerButtonKind::Page, 0, other, {}, 0});
        }
    } else if (players.pages > 1) {
        // At either end the button stays and leads to the page already shown: on the first of
        // three pages Previous carries 0, on the last Next carries 2. The number of buttons, and
        // with it the layout, is the same on every page.
        players.buttons.push_back({PlayerButtonKind::Previous, 0, std::max(page - 1, 0), {}, 0});
        players.buttons.push_back(
            {PlayerButtonKind::Next, 0, std::min(page + 1, players.pages - 1), {}, 0});
    }
    players.buttons.push_back({PlayerButtonKind::NewPlayer, 0, 0, {}, 0});
    // The state has to be set before the layout call, which picks the arrangement by it.
    view_.state = PlayState::Chooser;
    lay_out_player_buttons();
}

void PlayCore::open_name_field(bool renaming) {
    PlayersView& players = view_.players;
    // Each button carries the chooser page, so that Cancel can return to the page the player came
    // from. Accept is first and gets the focus.
    players.buttons = {{PlayerButtonKind::Accept, 0, players.page, {}, 0}};
    if (renaming && players.count > 1) {
        // The last player cannot go: a device always has one.
        players.buttons.push_back({PlayerButtonKind::Remove, 0, players.page, {}, 0});
    }
    players.buttons.push_back({PlayerButtonKind::Cancel, 0, players.page, {}, 0});
    players.renaming = renaming;
    players.removed = false;
    // Renaming starts from the present name, so coming back from the removal question also drops
    // any edits made before it.
    players.typed = renaming ? players.current_name : std::string();
    players.composing.clear();
    players.problem.reset();
    view_.focus = 0;
    view_.state = PlayState::NameField;
    lay_out_player_buttons();
}

void PlayCore::open_remove_question() {
    PlayersView& players = view_.players;
    players.buttons = {{PlayerButtonKind::KeepPlayer, 0, players.page, {}, 0},
                       {PlayerButtonKind::ConfirmRemove, 0, players.page, {}, 0}};
    players.problem.reset();
    // "그만두기" first and focused: Space alone never removes anyone.
    view_.focus = 0;
    view_.state = PlayState::RemoveQuestion;
    lay_out_player_buttons();
}

bool PlayCore::remove_current_player() {
    PlayersView& players = view_.players;
    if (!players.current) {
        return false;
    }
    // When the store refuses, the question stays up with the problem shown and the player remains
    // current.
    const RemovedPlayer removed = players_->remove_player(*players.current);
    if (!removed.ok()) {
        players.problem = removed.problem;
        return true;
    }
    // The current player is cleared first, so the chooser neither focuses them nor lets Back
    // return to them. The removed flag is set last because open_chooser clears it.
    players.current.reset();
    players.current_name.clear();
    open_chooser(0);
    players.removed = true;
    return true;
}

// Must run after the state and the buttons are set, since it reads both. It starts from an empty
// layout, so no rectangle of the previous screen can still take a press.
void PlayCore::lay_out_player_buttons() {
    view_.layout = {};
    switch (view_.state) {
        case PlayState::NameField:
        case PlayState::RemoveQuestion:
            view_.layout.options =
                name_field_rects(layout_, static_cast<int>(view_.players.buttons.size()));
            break;
        case PlayState::Chooser:
            view_.layout.options = chooser_rects(layout_, view_.players.buttons);
            break;
        default:
            // The menu's buttons are the scene's (its keys' focus an index
            // into menu_choices).
            break;
    }
    // The inner max keeps the clamp's upper bound at 0 when there are no rectangles. The menu is
    // left out because its options are empty here, and clamping would force its focus to 0.
    if (view_.state != PlayState::Menu) {
        view_.focus = std::clamp(view_.focus, 0,
                                 std::max(0, static_cast<int>(view_.layout.options.size()) - 1));
    }
}

bool PlayCore::press_player_button(int index) {
    if (index < 0 || index >= static_cast<int>(view_.players.buttons.size())) {
        return false;
    }
    // A copy, not a reference: the calls below clear or replace the button list, and the page or
    // player is still read from this button.
    const PlayerButton button = view_.players.buttons[static_cast<std::size_t>(index)];
    switch (button.kind) {
        case PlayerButtonKind::Player:
            play_as(button.player);
            return true;
        case PlayerButtonKind::Page:
        case PlayerButtonKind::Previous:
        case PlayerButtonKind::Next:
            open_chooser(button.page);
            // The page's first player has the focus, where the eye goes.
            view_.focus = 0;
            return true;
        case PlayerButtonKind::NewPlayer:
            open_name_field();
            return true;
        case PlayerButtonKind::Accept:
            return accept_name();
        case PlayerButtonKind::Cancel:
            if (view_.players.renaming && view_.players.current) {
                play_as(*view_.players.current);
            } else {
                open_chooser(button.page);
            }
            return true;
        case PlayerButtonKind::Remove:
            open_remove_question();
            return true;
        case PlayerButtonKind::ConfirmRemove:
            return remove_current_player();
        case PlayerButtonKind::KeepPlayer:
            open_name_field(true);
            return true;
    }
    return false;
}

// Makes the player current and shows the menu. The roster is read again on each call, so a new or
// changed name is picked up here, and accept_name can use this as its last step. `found` points
// into the local copy, so the values needed later are copied into the view.
void PlayCore::play_as(PlayerId player) {
    const Roster roster = players_->roster();
    const Player* found = roster.find(player);
    if (found == nullptr) {
        // Removed meanwhile by another copy of the game: the list again.
        open_chooser();
        // Set after open_chooser, which resets the problem.
        view_.players.problem = RosterProblem::no_such_player;
        return;
    }
    PlayersView& players = view_.players;
    players.current = found->id;
    players.current_name = found->name;
    players.count = static_cast<int>(roster.size());
    players.buttons.clear();
    players.typed.clear();
    players.composing.clear();
    players.problem.reset();
    view_.layout = {};
    view_.focus = 0;
    view_.state = PlayState::Menu;
    offer_players_resume();
}

// Renames the current player or adds a new one, then goes to that player's menu. On a refusal the
// field stays open with its text and the problem, and the result is still true because the command
// was handled.
bool PlayCore::accept_name() {
    PlayersView& players = view_.players;
    // A name still being composed counts as typed: the player sees it.
    const std::string name = players.typed + players.composing;
    if (players.renaming && players.current) {
        if (const auto problem = players_->rename_player(*players.current, name)) {
            players.problem = problem;
            return true;
        }
        play_as(*players.current);
        return true;
    }
    const RosterChange change = players_->add_player(name);
    if (!change.ok()) {
        players.problem = change.problem;
        return true;
    }
    play_as(change.player);
    return true;
}

bool PlayCore::type_text(std::string_view text) {
    if (view_.state != PlayState::NameField) {
        return false;
    }
    PlayersView& players = view_.players;
    players.composing.clear();
    // Finished text replaces whatever was being composed. Text that would make the name too long
    // is refused as a whole, not cut to fit, and what was typed before stays. The length is
    // counted by visible_length, not in bytes, which matters for Hangul at three bytes a syllable.
    const std::string longer = players.typed + std::string(text);
    if (visible_length(longer) > kLongestName) {
        players.problem = RosterProblem::name_too_long;
        return true;
    }
    players.typed = longer;
    players.problem.reset();
    return true;
}

bool PlayCore::give_name(std::string_view name) {
    if (view_.state != PlayState::NameField) {
        return false;
    }
    // Replaces what was typed instead of adding to it, and clears the composing text, since
    // accept_name would otherwise append it to the given name.
    view_.players.typed = std::string(name);
    view_.players.composing.clear();
    return accept_name();
}

bool PlayCore::compose_text(std::string_view text) {
    if (view_.state != PlayState::NameField) {
        return false;
    }
    // Each call carries the whole composing text, so it replaces the last one, and an empty text
    // clears it. It stays apart from the typed text until type_text or accept_name takes it.
    view_.players.composing = std::string(text);
    return true;
}

void PlayCore::offer_players_resume() {
    if (players_ != nullptr && view_.players.current) {
        // Worked out again for whoever is current, so a place kept for the previous player does
        // not carry over to this one's menu. Without a store or a current player the kept level is
        // left as it was.
        view_.kept_level = resume_level_index(players_->level_reached(*view_.players.current),
                                              levels_->get_total_levels());
    }
    // Space goes on where the player stopped when that is offered, and
    // starts a game as it always has otherwise: the first choice.
    view_.focus = 0;
    lay_out_player_buttons();
}

}  // namespace boramnip

/*
 * Builds the PlayersScene value for the menu, the chooser, the name field and the question before
 * a removal, and nothing for other states. The menu is handled first and apart, since its buttons
 * come from the menu choices and carry no rectangles. The other three share one path that pairs
 * the view's buttons with the layout's rectangles, then sets focus and any problem message, before
 * each state adds its own title and texts.
 */
#include "frame/chooser_scene.h"

#include "content/constants.h"
#include "content/language.h"
#include "content/player_progress.h"
#include "core/menu_choices.h"
#include "frame/scene.h"

#include <algorithm>

namespace boramnip {

namespace {

std::string label_of(const PlayerButton& button) {
    switch (button.kind) {
        case PlayerButtonKind::Player:
            return button.name;
        case PlayerButtonKind::Page:
            // Pages are counted from 0 in the view and from 1 on the button, so page 2 is labelled
            // "3".
            return std::to_string(button.page + 1);
        case PlayerButtonKind::Previous:
            return std::string(PLAYER_TEXTS.previous_page);
        case PlayerButtonKind::Next:
            return std::string(PLAYER_TEXTS.next_page);
        case PlayerButtonKind::NewPlayer:
            return std::string(PLAYER_TEXTS.new_player);
        case PlayerButtonKind::Accept:
            return std::string(PLAYER_TEXTS.accept_name);
        case PlayerButtonKind::Cancel:
            return std::string(PLAYER_TEXTS.cancel_name);
        case PlayerButtonKind::Remove:
            return std::string(PLAYER_TEXTS.remove_player);
        case PlayerButtonKind::ConfirmRemove:
            return std::string(PLAYER_TEXTS.confirm_remove);
        case PlayerButtonKind::KeepPlayer:
            return std::string(PLAYER_TEXTS.keep_player);
    }
    return {};
}

relko::Color fill_of(const PlayerButton& button) {
    if (button.kind == PlayerButtonKind::Player) {
        // The remainder keeps the index inside the palette whatever number the player carries: in
        // a palette of six, colour 8 would take entry 2.
        return PLAYER_COLORS[static_cast<std::size_t>(button.color) % PLAYER_COLORS.size()];
    }
    return button.kind == PlayerButtonKind::NewPlayer || button.kind == PlayerButtonKind::Accept
               ? COLORS.PANEL
               : COLORS.WHITE;
}

}  // namespace

std::string player_choice_label(MenuChoice choice, const PlayView& view) {
    switch (choice) {
        case MenuChoice::Resume:
            // Without a kept level the text is made for level 0.
            return resume_text(view.kept_level.value_or(0));
        case MenuChoice::FromStart:
            return std::string(PLAYER_TEXTS.from_start);
        case MenuChoice::SwitchPlayer:
            return std::string(PLAYER_TEXTS.switch_player);
        case MenuChoice::EditPlayer:
            return std::string(PLAYER_TEXTS.edit_player);
        // These choices get an empty label here. They are listed by name, with no default, so that
        // a compiler can warn when a new MenuChoice is left out.
        case MenuChoice::Start:
        case MenuChoice::Guide:
        case MenuChoice::Records:
        case MenuChoice::AlwaysRead:
            break;
    }
    return {};
}

std::optional<PlayersScene> players_scene(const PlayView& view, const Layout& layout,
                                          TextsShown texts) {
    // This changes only the wording of the removal texts; buttons, focus and places are the same
    // either way.
    const bool in_browser = texts == TextsShown::OnPage;
    const auto& rects = view.layout.options;
    PlayersScene scene;
    if (view.state == PlayState::Menu) {
        // The page's buttons for these; the canvas draws the menu's buttons
        // (screen_buttons) and takes only the greeting from here.
        const std::vector<MenuChoice> choices = player_menu_choices(view);
        if (choices.empty()) {
            return std::nullopt;
        }
        scene.title = fill_in(PLAYER_TEXTS.greeting, "name", view.players.current_name);
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // The rectangle stays empty, and the index is the place among these player choices,
            // not in the whole menu. The first choice alone gets the panel colour.
            scene.buttons.push_back({relko::Rect{}, player_choice_label(choices[i], view),
                                     i == 0 ? COLORS.PANEL : COLORS.WHITE, static_cast<int>(i)});
        }
        const std::vector<MenuChoice> all = menu_choices(view);
        // The view's focus counts through the whole menu, so it is first held inside that list,
        // which must not be empty here, and then looked up among the player choices. If the menu
        // were Resume, Start, SwitchPlayer and the player choices Resume, SwitchPlayer, focus 2
        // would become 1, and focus 1 would become -1 because Start is not among them.
        const int focus = std::clamp(view.focus, 0, static_cast<int>(all.size()) - 1);
        const auto focused =
            std::find(choices.begin(), choices.end(), all[static_cast<std::size_t>(focus)]);
        scene.focus = focused == choices.end() ? -1 : static_cast<int>(focused - choices.begin());
        scene.menu = true;
        scene.start = std::find(all.begin(), all.end(), MenuChoice::Start) != all.end();
        return scene;
    }
    if (view.state != PlayState::Chooser && view.state != PlayState::NameField &&
        view.state != PlayState::RemoveQuestion) {
        return std::nullopt;
    }
    const auto& buttons = view.players.buttons;
    // Stops at the shorter list, so a button without a rectangle is left out. The index stays the
    // button's place in the view's list, because nothing before it is skipped.
    for (std::size_t i = 0; i < buttons.size() && i < rects.size(); ++i) {
        scene.buttons.push_back({rects[i], label_of(buttons[i]), fill_of(buttons[i]),
                                 static_cast<int>(i),
                                 buttons[i].kind == PlayerButtonKind::NewPlayer});
    }
    // Passed on unclamped; the canvas checks the range before it draws a focus frame.
    scene.focus = view.focus;
    // Set before the states add their own texts. The removal note and the removed note both test
    // for an empty message, so a problem takes precedence over them.
    if (view.players.problem) {
        scene.message = std::string(roster_problem_text(*view.players.problem));
    }
    if (view.state == PlayState::RemoveQuestion) {
        // What happens to their records, before anything is done.
        scene.title = std::string(PLAYER_TEXTS.remove_question);
        if (scene.message.empty()) {
            scene.message =
                fill_in(in_browser ? PLAYER_TEXTS.remove_note_page : PLAYER_TEXTS.remove_note,
                        "name", view.players.current_name);
        }
        return scene;
    }
    if (view.state == PlayState::Chooser) {
        scene.title = std::string(PLAYER_TEXTS.chooser_title);
        if (view.players.removed && scene.message.empty()) {
            scene.message = std::string(in_browser ? PLAYER_TEXTS.removed_log_kept_page
                                                   : PLAYER_TEXTS.removed_log_kept);
        }
        // A single page gets no line. The page is counted from 0, so page 1 of 5 reads "2 / 5".
        if (view.players.pages > 1) {
            scene.page_line =
                std::to_string(view.players.page + 1) + " / " + std::to_string(view.players.pages);
        }
        return scene;
    }
    scene.title = std::string(PLAYER_TEXTS.name_prompt);
    // Of all the states only this one sets the field, and its presence is what makes the canvas
    // paint the name field instead of the chooser.
    scene.field = name_field_box(layout);
    scene.typed = view.players.typed;
    // Kept apart from the typed text so that the canvas can underline what is still being
    // composed.
    scene.composing = view.players.composing;
    return scene;
}

}  // namespace boramnip

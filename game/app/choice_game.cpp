/*
 * Wraps the play core with what lies around it: the reading aloud, the records, each player's
 * settings and log, and the scene to be drawn. A command enters through apply, which handles the
 * reading and records commands itself and hands the others to the core, then brings the player's
 * log, the settings and the voice into line with the core's new view. tick does the same for the
 * voice as time passes. build_scene turns the result into a scene, and button_at later looks up
 * presses in that scene, so a press is judged by what was last built.
 */
#include "app/choice_game.h"

#include "content/constants.h"
#include "core/menu_choices.h"

#include <algorithm>
#include <stdexcept>

namespace boramnip {

namespace {

int feedback_frames(TextsShown texts) {
    // The page's toast is its own element and needs less time on screen.
    return texts == TextsShown::OnPage ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

// Runs inside the constructor's initialiser list, so a null source throws before the core is
// built.
std::unique_ptr<LevelSource> checked(std::unique_ptr<LevelSource> levels) {
    if (!levels) {
        throw std::logic_error("the game has no level source");
    }
    return levels;
}

}  // namespace

// The core's initialiser reads language_, so language_ has to be declared before core_ in the
// class.
ChoiceGame::ChoiceGame(std::unique_ptr<LevelSource> levels, SessionRecorder& recorder,
                       RecordsReader& records, Layout layout, int columns)
    : core_(checked(std::move(levels)), recorder, layout, columns,
            feedback_frames(TextsShown::OnCanvas), language_.get_current_language()),
      records_reader_(records) {}

bool ChoiceGame::apply(const Command& command) {
    using Kind = Command::Kind;
    // Only keys send these.
    if (command.kind == Kind::Focus || command.kind == Kind::Confirm) {
        // Set before the page's menu can turn the command away below, so a refused key still
        // counts for showing the focus in build_scene.
        keys_used_ = true;
    }
    if (texts_ == TextsShown::OnPage && view().state == PlayState::Menu &&
        command.kind == Kind::Focus) {
        // The page's menu is its own, its buttons the page's focus.
        return false;
    }
    bool acted = false;
    switch (command.kind) {
        case Kind::OpenRecords:
            acted = open_records();
            break;
        case Kind::ReadAloud:
            return reading_.read(core_.view(), language_);
        case Kind::AlwaysRead:
            return switch_always_read();
        case Kind::Confirm:
            // The menu's focused switch is the game's, not the core's.
            if (view().state == PlayState::Menu && texts_ == TextsShown::OnCanvas) {
                const std::vector<MenuChoice> choices = menu_choices(view());
                const int last = static_cast<int>(choices.size()) - 1;
                // A focus outside the list counts as the nearest end: with three choices, 5
                // becomes 2 and -1 becomes 0.
                if (choices[static_cast<std::size_t>(std::clamp(view().focus, 0, last))] ==
                    MenuChoice::AlwaysRead) {
                    return switch_always_read();
                }
            }
            [[fallthrough]];
        default: {
            // Both are taken before the core applies the command, which may change them.
            const bool answering = core_.view().answering();
            const PlayState before = core_.view().state;
            acted = core_.apply(command);
            if (acted && answering) {
                // An answer (or a press) while reading: the reading stops.
                reading_.stop();
            }
            // The menu's focused records button opens them too: read then.
            if (acted && core_.view().state == PlayState::Records && before != PlayState::Records) {
                read_records();
            }
            break;
        }
    }
    // The player comes first, so that the voice follows the view with that player's own setting.
    // Refused commands reach this too.
    follow_player();
    reading_.follow(core_.view(), language_);
    return acted;
}

// Keeps pointers to both arguments, so they have to outlive their use here. Returns what the
// store's recovery reports.
std::size_t ChoiceGame::use_players(RosterStore& store, SessionLogRecorder& log) {
    players_ = &store;
    player_log_ = &log;
    const std::size_t recovered = store.recover_sessions();
    core_.use_players(store);
    follow_player();
    return recovered;
}

// Acts only when the current player differs from the one the log or settings were last set to, so
// calling it after every command neither restarts the log nor reloads the settings.
void ChoiceGame::follow_player() {
    const auto& current = core_.view().players.current;
    if (player_log_ != nullptr && current && player_log_->player() != current) {
        player_log_->play_as(*players_, *current);
    }
    // The settings too: each player's own.
    if (settings_ != nullptr && current && settings_key(*current) != settings_player_) {
        settings_player_ = settings_key(*current);
        reading_.set_always(settings_->load(settings_player_).read_every_question);
    }
}

bool ChoiceGame::type_text(std::string_view text) {
    return core_.type_text(text);
}

bool ChoiceGame::compose_text(std::string_view text) {
    return core_.compose_text(text);
}

bool ChoiceGame::give_name(std::string_view name) {
    const bool acted = core_.give_name(name);
    follow_player();
    return acted;
}

std::optional<Command> ChoiceGame::button_at(int x, int y) const {
    const Scene& shown = scenes_.scene();
    if (core_.view().state == PlayState::LevelComplete) {
        for (const ButtonPlace& choice : shown.choices) {
            if (choice.rect.contains(x, y)) {
                return Command{choice.command};
            }
        }
        return std::nullopt;
    }
    // The scene may be older than the core's state, so a board still in it takes no press once the
    // core has left the board.
    if (!shown.board || !core_.view().on_board()) {
        return std::nullopt;
    }
    for (const ButtonPlace& button : shown.board->buttons) {
        if (button.rect.contains(x, y)) {
            return Command{button.command};
        }
    }
    return std::nullopt;
}

bool ChoiceGame::switch_always_read() {
    // Only where its button is: elsewhere a stray key would change it unseen.
    if (view().state != PlayState::Menu) {
        return false;
    }
    read_every_question(!reading_.always());
    return true;
}

void ChoiceGame::read_every_question(bool on) {
    reading_.set_always(on);
    if (settings_ != nullptr) {
        // Loaded, changed in one field and saved, so that the player's other settings survive.
        PlayerSettings kept = settings_->load(settings_player_);
        kept.read_every_question = on;
        settings_->save(settings_player_, kept);
    }
}

// May come before or after use_players, since both end in follow_player. Once a player is current,
// that player's key replaces the one given here.
void ChoiceGame::use_settings(SettingsStore& store, std::string player) {
    settings_ = &store;
    settings_player_ = std::move(player);
    reading_.set_always(store.load(settings_player_).read_every_question);
    // With players, the one playing now.
    follow_player();
}

bool ChoiceGame::open_records() {
    // The core may refuse, and then the records already held stay as they are.
    if (!core_.apply(Command::open_records())) {
        return false;
    }
    read_records();
    return true;
}

void ChoiceGame::read_records() {
    // Named once the device has more than one player.
    const PlayersView& players = core_.view().players;
    records_ = records_reader_.read_for(players.count > 1 ? std::string_view(players.current_name)
                                                          : std::string_view());
}

void ChoiceGame::tick() {
    core_.tick();
    reading_.follow(core_.view(), language_);
}

void ChoiceGame::show_texts_on_page(bool on) {
    texts_ = on ? TextsShown::OnPage : TextsShown::OnCanvas;
    core_.set_feedback_frames(feedback_frames(texts_));
}

const Scene& ChoiceGame::build_scene(SceneMeasures& measures) {
    scenes_.set_reading_note(reading_.note());
    scenes_.set_reads_every_question(reading_.always());
    // The focus is hidden only while the pointer is a touch and no focus or confirm command has
    // come yet.
    scenes_.show_focus(!touch_pointer_ || keys_used_);
    return scenes_.build(core_.view(), core_.layout(), language_, measures, records_, texts_);
}

}  // namespace boramnip

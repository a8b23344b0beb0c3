#include "core/play_core.h"

#include <algorithm>

namespace boramnip {

namespace {

int line_count(const Trial* trial) {
    if (trial == nullptr) {
        return 1;
    }
    return static_cast<int>(std::count(trial->prompt.begin(), trial->prompt.end(), '\n')) + 1;
}

}  // namespace

PlayCore::PlayCore(std::unique_ptr<LevelSource> levels, SessionRecorder& recorder, Layout layout,
                   int columns, int feedback_frames, std::string language)
    : levels_(std::move(levels)),
      recorder_(recorder),
      layout_(layout),
      columns_(columns),
      feedback_frames_(feedback_frames),
      language_(std::move(language)) {
    view_.levels_ = levels_.get();
}

bool PlayCore::apply(const Command& command) {
    using Kind = Command::Kind;
    const PlayState state = view_.state;
    switch (command.kind) {
        case Kind::Confirm:
        case Kind::Press:
            if (state == PlayState::Menu) {
                start_game();
            } else if (state == PlayState::Playing) {
                return study_took_press() ||
                       choose(command.kind == Kind::Confirm ? view_.focus : command.option);
            } else if (state == PlayState::LevelComplete) {
                advance_level();
            } else if (state == PlayState::GameComplete ||
                       ((state == PlayState::Guide || state == PlayState::Records) &&
                        command.kind == Kind::Press)) {
                go_menu();
            } else {
                return false;
            }
            return true;
        case Kind::Back:
            if (state == PlayState::Guide || state == PlayState::Records || view_.on_board()) {
                go_menu();
                return true;
            }
            return false;
        case Kind::OpenGuide:
            if (state == PlayState::Menu) {
                view_.state = PlayState::Guide;
                return true;
            }
            return false;
        case Kind::OpenRecords:
            if (state == PlayState::Menu) {
                view_.state = PlayState::Records;
                return true;
            }
            return false;
        case Kind::Focus:
            if (view_.answering()) {
                view_.focus =
                    relko::move_rect_focus(view_.layout.options, view_.focus, command.move);
                return true;
            }
            return false;
        case Kind::Scroll:
            if (state == PlayState::Guide) {
                view_.guide_scroll = std::max(0, view_.guide_scroll - command.steps);
                return true;
            }
            return false;
        case Kind::Start:
            if (state == PlayState::Menu) {
                start_game();
                return true;
            }
            return false;
        case Kind::Next:
            if (state == PlayState::LevelComplete) {
                advance_level();
                return true;
            }
            return false;
        case Kind::Answer:
            return choose(command.option);
        case Kind::Menu:
            // During play too: a touch player has no Escape.
            if (state == PlayState::LevelComplete || state == PlayState::GameComplete ||
                state == PlayState::Guide || view_.on_board()) {
                go_menu();
                return true;
            }
            return false;
        case Kind::Quit:
            finish_session("stopped");
            return true;
    }
    return false;
}

void PlayCore::tick() {
    if (view_.feedback_timer > 0) {
        view_.feedback_timer -= 1;
        if (view_.feedback_timer == 0 && view_.state == PlayState::Feedback) {
            advance_after_feedback();
        }
    }
}

void PlayCore::start_game() {
    view_.total_score = 0;
    view_.total_trials = 0;
    view_.guide_scroll = 0;
    view_.level_summary = {};
    view_.feedback_timer = 0;
    start_level(0);
}

void PlayCore::start_level(int level_index) {
    ensure_session_started();
    levels_->start_level(level_index);
    view_.study_screens = levels_->study_screens();
    view_.study_index = 0;
    prepare_trial();
}

void PlayCore::set_layout(const Layout& layout) {
    if (layout == layout_) {
        return;
    }
    layout_ = layout;
    // Before the first level there is nothing laid out yet.
    if (levels_->get_current_trial() != nullptr) {
        lay_out_trial();
    }
}

void PlayCore::lay_out_trial() {
    const Trial* trial = levels_->get_current_trial();
    view_.layout = lay_out_play(layout_, trial ? static_cast<int>(trial->options.size()) : 0,
                                columns_, line_count(trial) > 4);
}

void PlayCore::prepare_trial() {
    const Trial* trial = levels_->get_current_trial();
    lay_out_trial();
    view_.focus = 0;
    view_.study_phase = trial != nullptr && !trial->study_text.empty();
    view_.state = PlayState::Playing;
}

bool PlayCore::choose(int option_index) {
    if (!view_.answering() || option_index < 0 ||
        option_index >= static_cast<int>(view_.layout.options.size())) {
        return false;
    }
    const bool correct = levels_->check_answer(option_index);
    view_.total_trials += 1;
    if (correct) {
        view_.total_score += 1;
    }
    recorder_.answered(correct, view_.total_score);
    view_.last_answer_correct = correct;
    view_.feedback_timer = feedback_frames_;
    view_.state = PlayState::Feedback;
    return true;
}

void PlayCore::advance_after_feedback() {
    if (levels_->next_trial()) {
        prepare_trial();
        return;
    }
    const LevelInfo info = levels_->get_level_info();
    view_.level_summary = {info.score, info.total_questions};
    if (levels_->is_last_level()) {
        view_.state = PlayState::GameComplete;
        finish_session("completed");
    } else {
        view_.state = PlayState::LevelComplete;
    }
}

void PlayCore::advance_level() {
    // The last level's end goes straight to game complete: a level after
    // it is never asked for.
    levels_->next_level();
    start_level(levels_->get_current_level());
}

void PlayCore::go_menu() {
    finish_session("stopped");
    // A toast left running counts down in the menu; a new game clears it.
    view_.guide_scroll = 0;
    view_.level_summary = {};
    view_.state = PlayState::Menu;
}

bool PlayCore::study_took_press() {
    if (view_.level_study_active()) {
        view_.study_index += 1;
        return true;
    }
    if (view_.study_phase) {
        view_.study_phase = false;
        return true;
    }
    return false;
}

void PlayCore::ensure_session_started() {
    if (view_.session_open) {
        return;
    }
    recorder_.started(language_);
    view_.session_open = true;
}

void PlayCore::finish_session(std::string_view status) {
    if (!view_.session_open) {
        return;
    }
    view_.session_open = false;
    view_.rows_saved_elsewhere = recorder_.finished(status);
}

}  // namespace boramnip

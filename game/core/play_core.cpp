/*
 * Runs the game as a state machine over view_. Commands enter through apply() and act(), while
 * tick() counts frames and moves on from a right answer. start_level() and prepare_trial() put a
 * question up, choose() judges it, and advance_after_feedback() picks what follows: a missed
 * question as practice, the level's next one, or the level's end. The recorder is told along the
 * way: a session opens before its first level starts and closes on the way to the menu, at the end
 * of the last level or on Quit.
 */
#include "core/play_core.h"

#include "core/menu_choices.h"
#include "core/records_choices.h"

#include <algorithm>

namespace boramnip {

namespace {

// Counts line breaks and adds one, so an empty prompt is one line. lay_out_trial() asks for the
// tall board above four: a prompt with three breaks keeps the ordinary one, a prompt with four
// gets the tall one.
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
    // Taken from the member, since the parameter has been moved from by now. levels_ owns the
    // source; the view only points at it.
    view_.levels_ = levels_.get();
}

bool PlayCore::apply(const Command& command) {
    const bool acted = act(command);
    // Asked after act(), so the command that opens a session counts as the player's act and the
    // one that closes it does not.
    if (acted && view_.session_open) {
        recorder_.player_acted();
    }
    return acted;
}

bool PlayCore::act(const Command& command) {
    using Kind = Command::Kind;
    const PlayState state = view_.state;
    // The players' screens take every command, Quit included, and the four players' commands go
    // the same way from any state. This must come before the switch, whose cases for those four
    // only refuse.
    if (state == PlayState::Chooser || state == PlayState::NameField ||
        state == PlayState::RemoveQuestion || command.kind == Kind::Players ||
        command.kind == Kind::Erase || command.kind == Kind::Choose ||
        command.kind == Kind::EditPlayer) {
        return act_on_players(command);
    }
    // Only these commands differ when several players share the records; the rest, such as Quit,
    // fall through to the switch. With one player the switch handles them all.
    if (state == PlayState::Records && view_.players.count > 1 &&
        (command.kind == Kind::Confirm || command.kind == Kind::Press ||
         command.kind == Kind::Everyone || command.kind == Kind::Back ||
         command.kind == Kind::Scroll || command.kind == Kind::Focus)) {
        return act_on_records(command);
    }
    switch (command.kind) {
        case Kind::Confirm:
        case Kind::Press:
            if (state == PlayState::Menu) {
                // The focused button (the first unless the keys moved); a
                // press beside the buttons starts, as the menu says.
                if (command.kind == Kind::Confirm) {
                    const std::vector<MenuChoice> choices = menu_choices(view_);
                    // The focus is clamped because the list is built anew and may be shorter than
                    // when the focus was set.
                    const MenuChoice choice = choices[static_cast<std::size_t>(
                        std::clamp(view_.focus, 0, static_cast<int>(choices.size()) - 1))];
                    if (choice != MenuChoice::Start && choice != MenuChoice::FromStart) {
                        // Goes through act() again, not apply(), so that the recorder hears of one
                        // act only. Start and FromStart drop through to start_game() below.
                        return act(command_of(choice));
                    }
                }
                start_game();
            } else if (state == PlayState::Playing) {
                // A study panel takes the press first, so that the press which closes it does not
                // also answer the question behind it. Confirm answers with the focused option,
                // Press with the option hit.
                return study_took_press() ||
                       (command.kind == Kind::Confirm ? choose(view_.focus, false)
                                                      : choose(command.option, true));
            } else if (state == PlayState::QuitQuestion) {
                // Its default: the question stays.
                keep_playing();
            } else if (state == PlayState::Walkthrough) {
                // A press anywhere goes on, on an option too.
                return go_on_from_walkthrough();
            } else if (state == PlayState::LevelComplete) {
                // The screen's presses land on no choice the core knows of:
                // they take the focused one, the first unless the keys moved.
                return take_level_choice(
                    view_.level_end
                        .choices[static_cast<std::size_t>(std::clamp(view_.focus, 0, 1))]);
            } else if (state == PlayState::GameComplete ||
                       ((state == PlayState::Guide || state == PlayState::Records) &&
                        command.kind == Kind::Press)) {
                go_menu();
            } else {
                return false;
            }
            return true;
        case Kind::Back:
            if (view_.on_board()) {
                leave_level();
                return true;
            }
            if (state == PlayState::Guide || state == PlayState::Records) {
                go_menu();
                return true;
            }
            return false;
        case Kind::OpenGuide:
            if (state == PlayState::Menu) {
                // The farewell belongs to the menu as first seen after leaving a level; opening
                // another screen ends it.
                view_.farewell = false;
                view_.state = PlayState::Guide;
                return true;
            }
            return false;
        case Kind::OpenRecords:
            if (state == PlayState::Menu) {
                view_.farewell = false;
                view_.state = PlayState::Records;
                return true;
            }
            return false;
        case Kind::Focus:
            if (state == PlayState::Menu) {
                const int step =
                    command.move == relko::FocusMove::Up || command.move == relko::FocusMove::Left
                        ? -1
                        : 1;
                // The focus stops at either end of the list and does not wrap round.
                view_.focus = std::clamp(view_.focus + step, 0,
                                         static_cast<int>(menu_choices(view_).size()) - 1);
                return true;
            }
            if (view_.answering()) {
                view_.focus =
                    relko::move_rect_focus(view_.layout.options, view_.focus, command.move);
                return true;
            }
            if (state == PlayState::LevelComplete) {
                // Two choices, one after the other.
                const bool back =
                    command.move == relko::FocusMove::Up || command.move == relko::FocusMove::Left;
                view_.focus = back ? 0 : static_cast<int>(view_.level_end.choices.size()) - 1;
                return true;
            }
            return false;
        case Kind::Scroll:
            if (state == PlayState::Guide) {
                // Steps count upward, so they are subtracted: from 3, two steps down (-2) give 5,
                // and five steps up stop at 0.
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
            if (state == PlayState::Walkthrough) {
                return go_on_from_walkthrough();
            }
            if (state == PlayState::LevelComplete) {
                // The rest offer has its own way on, GoOn. Asking for NextLevel there would be
                // refused, or bring the offer up again.
                return take_level_choice(view_.level_end.rest_offer ? LevelChoice::GoOn
                                                                    : LevelChoice::NextLevel);
            }
            return false;
        case Kind::Answer:
            // Treated as a press, so takes_press_on() can refuse it; the keys' Confirm skips that
            // check.
            return choose(command.option, true);
        case Kind::Help:
            return give_help();
        case Kind::Repeat:
            // The state is asked first because level_end keeps its choices after the next level
            // has started.
            return state == PlayState::LevelComplete && take_level_choice(LevelChoice::RepeatLevel);
        case Kind::Rest:
            return state == PlayState::LevelComplete && take_level_choice(LevelChoice::Rest);
        case Kind::Resume:
            if (state == PlayState::Menu && view_.kept_level) {
                start_game(view_.kept_level);
                return true;
            }
            return false;
        case Kind::KeepPlaying:
            if (state == PlayState::QuitQuestion) {
                keep_playing();
                return true;
            }
            return false;
        case Kind::Menu:
            // During play a touch player has no Escape: "그만하기" asks
            // first, so that a stray tap does not end the level; the
            // question's own "그만하기" then leaves.
            if (state == PlayState::Playing || state == PlayState::Feedback ||
                state == PlayState::Walkthrough) {
                ask_quit();
                return true;
            }
            if (view_.on_board() || state == PlayState::LevelComplete) {
                leave_level();
                return true;
            }
            if (state == PlayState::GameComplete || state == PlayState::Guide) {
                go_menu();
                return true;
            }
            return false;
        case Kind::Players:
        case Kind::Erase:
        case Kind::Choose:
        case Kind::EditPlayer:
            return false;
        case Kind::Quit:
            finish_session("stopped");
            return true;
        case Kind::ReadAloud:
        case Kind::AlwaysRead:
            // The game reads aloud around the core: nothing of play changes.
            return false;
        case Kind::Everyone:
            // Only the records screen of several players has it.
            return false;
    }
    return false;
}

// Handles the records screen when there are several players: one player's records, or the table of
// everyone in pages. Confirm turns the focused button into its command and comes back here, so a
// button's command must never be Confirm itself, or the call would not end.
bool PlayCore::act_on_records(const Command& command) {
    using Kind = Command::Kind;
    const std::vector<RecordsChoice> choices = records_choices(view_);
    // Reads the choices again because it runs after the page has changed, while the list above was
    // made for the old page. If neither choice is there, the focus goes to the first.
    const auto focus_on = [&](RecordsChoice wanted, RecordsChoice otherwise) {
        const std::vector<RecordsChoice> now = records_choices(view_);
        auto at = std::find(now.begin(), now.end(), wanted);
        if (at == now.end()) {
            at = std::find(now.begin(), now.end(), otherwise);
        }
        view_.focus = at == now.end() ? 0 : static_cast<int>(at - now.begin());
    };
    switch (command.kind) {
        case Kind::Confirm: {
            const RecordsChoice choice = choices[static_cast<std::size_t>(
                std::clamp(view_.focus, 0, static_cast<int>(choices.size()) - 1))];
            return act_on_records(command_of(choice));
        }
        case Kind::Press:
            // Beside the buttons: a player's records go back to the menu,
            // as ever; the table keeps its place (its way back is a button).
            if (view_.records_everyone) {
                return false;
            }
            go_menu();
            return true;
        case Kind::Everyone:
            if (view_.records_everyone) {
                return false;
            }
            view_.records_everyone = true;
            view_.everyone_page = 0;
            // Kept in the view for Scroll to clamp against, and worked out again in set_layout(),
            // since the number of pages depends on the layout.
            view_.everyone_pages = everyone_pages(layout_, view_.players.count);
            view_.focus = 0;
            return true;
        case Kind::Back:
            if (view_.records_everyone) {
                view_.records_everyone = false;
                view_.focus = 0;
            } else {
                go_menu();
            }
            return true;
        case Kind::Scroll: {
            if (!view_.records_everyone) {
                return false;
            }
            // Pages run from 0 to everyone_pages - 1, so the number of pages must be at least 1.
            // With 3 pages, one step down (-1) from page 1 gives page 2; another is clamped back
            // to 2 and refused below.
            const int page =
                std::clamp(view_.everyone_page - command.steps, 0, view_.everyone_pages - 1);
            if (page == view_.everyone_page) {
                return false;
            }
            view_.everyone_page = page;
            // The keys stay on the page button pressed, or on the way back
            // once the last page is reached.
            focus_on(command.steps < 0 ? RecordsChoice::NextPage : RecordsChoice::PreviousPage,
                     RecordsChoice::Back);
            return true;
        }
        case Kind::Focus: {
            const int step =
                command.move == relko::FocusMove::Up || command.move == relko::FocusMove::Left ? -1
                                                                                               : 1;
            view_.focus = std::clamp(view_.focus + step, 0, static_cast<int>(choices.size()) - 1);
            return true;
        }
        default:
            return false;
    }
}

// Called once a frame. Each count stops at 0, and none of them runs while the quit question is up.
void PlayCore::tick() {
    // The quit question holds the board as it was, its toast too.
    if (view_.state == PlayState::QuitQuestion) {
        return;
    }
    if (view_.answer_settle_frames_ > 0) {
        view_.answer_settle_frames_ -= 1;
    }
    if (view_.same_place_frames_ > 0) {
        view_.same_place_frames_ -= 1;
    }
    if (view_.settle_frames_ > 0) {
        view_.settle_frames_ -= 1;
    }
    if (view_.feedback_timer > 0) {
        view_.feedback_timer -= 1;
        // The state is checked because the same timer also runs out during a walkthrough or, after
        // leaving, in the menu, where nothing may advance. The step is taken only on the way from
        // 1 to 0, so feedback_frames must be above 0, or a right answer would never move on.
        if (view_.feedback_timer == 0 && view_.state == PlayState::Feedback) {
            advance_after_feedback();
        }
    }
}

void PlayCore::start_game(std::optional<int> resume_at) {
    // A new game introduces the make-amount questions again; one resumed
    // after a rest goes on as it was.
    if (!resume_at) {
        make_amount_introduced_ = false;
    }
    // Resume passes view_.kept_level itself; resume_at is a copy, so the level number outlives
    // this reset.
    view_.kept_level.reset();
    view_.farewell = false;
    view_.total_score = 0;
    view_.total_trials = 0;
    view_.guide_scroll = 0;
    view_.level_summary = {};
    view_.feedback_timer = 0;
    start_level(resume_at.value_or(0));
}

void PlayCore::start_level(int level_index) {
    // The recorder must have an open session before it hears of a level. On a next or repeated
    // level one is already open and this does nothing.
    ensure_session_started();
    levels_->start_level(level_index);
    recorder_.level_started(levels_->get_current_level());
    view_.study_screens = levels_->study_screens();
    view_.study_index = 0;
    // A level left midway can leave missed questions and a practice trial behind. They go before
    // the new level, where their question numbers would mean other questions.
    practice_queue_.clear();
    practice_trial_.reset();
    view_.practice_trial_ = nullptr;
    view_.practice = false;
    question_index_ = 0;
    questions_done_ = false;
    prepare_trial();
}

void PlayCore::set_layout(const Layout& layout) {
    if (layout == layout_) {
        return;
    }
    layout_ = layout;
    // A new size can change the number of pages, so the page shown is pulled back into range: page
    // 4 of 0 to 4 becomes page 2 when only three are left.
    view_.everyone_pages = everyone_pages(layout_, view_.players.count);
    view_.everyone_page = std::min(view_.everyone_page, view_.everyone_pages - 1);
    if (view_.state == PlayState::Chooser || view_.state == PlayState::NameField ||
        view_.state == PlayState::RemoveQuestion || view_.state == PlayState::Menu) {
        lay_out_player_buttons();
        return;
    }
    // Before the first level there is nothing laid out yet.
    if (levels_->get_current_trial() != nullptr) {
        lay_out_trial();
    }
}

void PlayCore::lay_out_trial() {
    const Trial* trial = view_.trial();
    view_.layout = lay_out_play(layout_, trial ? static_cast<int>(trial->options.size()) : 0,
                                columns_, line_count(trial) > 4);
}

// Resets what belongs to a single question, for the level's own questions and for practice alike.
// view_.practice and the practice trial must be set before the call, since both the trial shown
// and the introduction depend on them.
void PlayCore::prepare_trial() {
    const Trial* trial = view_.trial();
    lay_out_trial();
    view_.focus = 0;
    view_.study_phase = trial != nullptr && !trial->study_text.empty();
    view_.money = trial != nullptr ? question_money(*trial) : QuestionMoney{};
    view_.help = HelpStep::None;
    view_.walkthrough.reset();
    view_.answered_option = -1;
    view_.answer_settle_frames_ = ANSWER_SETTLE_FRAMES;
    view_.same_place_frames_ = SAME_PLACE_SETTLE_FRAMES;
    // Shown for the first make-amount question of a game only. Practice neither shows the
    // introduction nor uses it up.
    view_.introducing_make_amount = trial != nullptr && !view_.practice &&
                                    trial->task == QuestionTask::MakeAmount &&
                                    !make_amount_introduced_;
    if (view_.introducing_make_amount) {
        make_amount_introduced_ = true;
    }
    view_.state = PlayState::Playing;
}

// Judges one answer and moves to Feedback or Walkthrough. It returns false and changes nothing
// when no answer is due, the index is out of range or the press is not taken yet.
bool PlayCore::choose(int option_index, bool pressed) {
    if (!view_.answering() || option_index < 0 ||
        option_index >= static_cast<int>(view_.layout.options.size())) {
        return false;
    }
    if (pressed && !view_.takes_press_on(option_index)) {
        return false;
    }
    // -1 marks an answer given by the keys, which has no place on the screen.
    view_.last_pressed_option_ = pressed ? option_index : -1;
    const Trial& trial = *view_.trial();
    bool correct = false;
    if (view_.practice) {
        // Practice counts in no score: the level's, the game's and the
        // row's answers stay first answers.
        correct = option_index == trial.correct_index;
    } else {
        correct = levels_->check_answer(option_index);
        view_.total_trials += 1;
        view_.today.questions += 1;
        if (correct) {
            view_.total_score += 1;
            view_.today.right += 1;
        } else {
            // The question's number goes along so that due_after() can tell later how far play has
            // moved on. Only this branch queues, so a question missed again in practice does not
            // come back.
            practice_queue_.missed(trial, question_index_);
        }
        // Told after the totals are raised, so the score passed on includes this answer.
        recorder_.answered(correct, view_.total_score);
    }
    view_.last_answer_correct = correct;
    view_.answered_option = option_index;
    // Either answer's toast shows for its frames; a right answer then moves
    // on, a wrong one's count stays until the player goes on.
    view_.feedback_timer = feedback_frames_;
    if (correct) {
        view_.state = PlayState::Feedback;
    } else {
        view_.walkthrough = walkthrough_for(trial, view_.money, option_index);
        view_.settle_frames_ = WALKTHROUGH_SETTLE_FRAMES;
        view_.state = PlayState::Walkthrough;
    }
    return true;
}

bool PlayCore::give_help() {
    if (!view_.answering() || view_.help == HelpStep::RightOption) {
        return false;
    }
    // Each call adds one to the enumerator's number, so HelpStep must list its steps in order of
    // growing help with RightOption last. The check above stops there, and prepare_trial() goes
    // back to None.
    view_.help = static_cast<HelpStep>(static_cast<int>(view_.help) + 1);
    recorder_.helped();
    return true;
}

bool PlayCore::go_on_from_walkthrough() {
    if (!view_.walkthrough_waits()) {
        return false;
    }
    // The same way on as tick() takes after a right answer, so practice and the level's end follow
    // by the same rules.
    advance_after_feedback();
    return true;
}

void PlayCore::advance_after_feedback() {
    // Saved before the flag is cleared below. It bars a second practice straight after the first:
    // when practice is due after question 1, question_index_ stays 1 during it, and the next step
    // asks the level for question 2.
    const bool after_practice = view_.practice;
    practice_trial_.reset();
    view_.practice_trial_ = nullptr;
    view_.practice = false;
    if (!questions_done_) {
        // One missed question between two of the level's own, once another
        // came after it.
        if (!after_practice && practice_queue_.due_after(question_index_)) {
            show_practice();
            return;
        }
        if (levels_->next_trial()) {
            question_index_ += 1;
            prepare_trial();
            return;
        }
        // Remembered so that next_trial() is not asked again after each practice question that
        // follows the level's last.
        questions_done_ = true;
    }
    // What is still queued now comes one after another. Misses in practice are not queued, so
    // nothing is added and the level can end.
    if (!practice_queue_.empty()) {
        show_practice();
        return;
    }
    end_level();
}

// Callers make sure that a question is waiting before take() is called. The view points into
// practice_trial_, so wherever that is reset the pointer must be cleared with it.
void PlayCore::show_practice() {
    practice_trial_ = levels_->practice_trial(practice_queue_.take());
    view_.practice_trial_ = &*practice_trial_;
    view_.practice = true;
    prepare_trial();
}

void PlayCore::end_level() {
    const LevelInfo info = levels_->get_level_info();
    view_.level_summary = {info.score, info.total_questions};
    // Must come before finish_session(), so that the last level is recorded while its session is
    // still open.
    recorder_.level_finished(levels_->get_current_level());
    if (levels_->is_last_level()) {
        view_.state = PlayState::GameComplete;
        finish_session("completed");
    } else {
        view_.level_end = level_end_for(info.score, info.total_questions);
        view_.focus = 0;
        view_.state = PlayState::LevelComplete;
    }
}

bool PlayCore::take_level_choice(LevelChoice choice) {
    const LevelEnd& end = view_.level_end;
    // Next, Repeat and Rest can arrive whatever the screen offers; a choice it does not show is
    // refused here.
    if (std::find(end.choices.begin(), end.choices.end(), choice) == end.choices.end()) {
        return false;
    }
    switch (choice) {
        case LevelChoice::NextLevel:
            // The offer replaces the choices while the state stays LevelComplete, and the level
            // source has not moved yet. GoOn or Rest then decides what happens.
            if (rest_due_after(levels_->get_current_level())) {
                view_.level_end = rest_offer_after_level();
                view_.focus = 0;
            } else {
                advance_level();
            }
            break;
        case LevelChoice::GoOn:
            advance_level();
            break;
        case LevelChoice::RepeatLevel:
            // New questions for the same level; the session goes on.
            start_level(levels_->get_current_level());
            break;
        case LevelChoice::Rest: {
            // Resting after level index 2 keeps 3. The kept level is set after leave_level(), so
            // that nothing on the way to the menu replaces it, and the buttons are laid out again
            // because a kept level changes the menu's choices.
            const int next_level = levels_->get_current_level() + 1;
            leave_level();
            view_.kept_level = next_level;
            lay_out_player_buttons();
            break;
        }
    }
    return true;
}

void PlayCore::advance_level() {
    // The last level's end goes straight to game complete: a level after
    // it is never asked for.
    levels_->next_level();
    start_level(levels_->get_current_level());
}

// Called only from Playing, Feedback and Walkthrough, so quit_from_ is never the question itself.
// As tick() stands still meanwhile, keep_playing() brings the board back with its remaining
// frames.
void PlayCore::ask_quit() {
    view_.quit_from_ = view_.state;
    view_.state = PlayState::QuitQuestion;
}

void PlayCore::keep_playing() {
    view_.state = view_.quit_from_;
}

void PlayCore::go_menu() {
    // After the last level the session is already closed as "completed"; this call then does
    // nothing and that status stands.
    finish_session("stopped");
    // A toast left running counts down in the menu; a new game clears it.
    view_.guide_scroll = 0;
    view_.level_summary = {};
    view_.focus = 0;
    view_.records_everyone = false;
    view_.everyone_page = 0;
    view_.state = PlayState::Menu;
    offer_players_resume();
}

void PlayCore::leave_level() {
    go_menu();
    view_.walkthrough.reset();
    // Set after go_menu(), and only when today's count has a question in it. Practice answers do
    // not add to that count.
    view_.farewell = view_.today.questions > 0;
}

// Takes a press for whatever study is open: first the level's screens, one for each press, then
// the question's own panel. False means that the press is free to answer.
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

// Only the first call after a session opens reaches the recorder, so callers need not know whether
// it has been closed before.
void PlayCore::finish_session(std::string_view status) {
    if (!view_.session_open) {
        return;
    }
    view_.session_open = false;
    view_.rows_saved_elsewhere = recorder_.finished(status);
}

}  // namespace boramnip

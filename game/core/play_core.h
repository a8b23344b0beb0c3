// The play core: one session of the four-choice game, its states and rules,
// with no media library behind it. Every change of state goes through
// apply() (what the player asked for) or tick() (one frame's time); drawing
// and tests read view().
#pragma once

#include "content/level_source.h"
#include "content/roster_store.h"
#include "core/command.h"
#include "core/layout.h"
#include "core/play_state.h"
#include "core/player_screens.h"
#include "core/practice_queue.h"
#include "core/session_recorder.h"
#include "core/teaching.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boramnip {

// The score of the level just finished.
struct LevelSummary {
    int score = 0;
    int total_questions = 0;
    friend bool operator==(const LevelSummary&, const LevelSummary&) = default;
};

// Everything the screen and the page show, read-only.
class PlayView {
  public:
    PlayState state = PlayState::Menu;
    int focus = 0;           // the option (at a level's end, the choice) the keys point at
    int feedback_timer = 0;  // frames the toast still shows
    bool last_answer_correct = false;  // what the toast says
    int answered_option = -1;          // the option of the last answer, while it shows
    bool study_phase = false;          // the question's study panel is up
    // The question on screen: its money counted, and the help asked for.
    QuestionMoney money;
    HelpStep help = HelpStep::None;
    // After a wrong answer (PlayState::Walkthrough): the options to mark.
    std::optional<Walkthrough> walkthrough;
    // The question is one answered wrongly earlier in the level, asked again
    // ("다시 한 번 볼까요?"): its answer changes no score.
    bool practice = false;
    // The first make-amount question of the game is on screen: it is
    // introduced once.
    bool introducing_make_amount = false;
    // At a level's end: its sentence and its two choices.
    LevelEnd level_end;
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    LevelSummary level_summary;
    int total_score = 0;
    int total_trials = 0;
    int guide_scroll = 0;
    bool session_open = false;
    // First answers since the program started; shown on the menu, as one
    // kind line, after a level was left.
    DaySummary today;
    bool farewell = false;
    // The level (index) a rest stopped before, or where the player's last
    // game stopped: the menu's resume starts there.
    std::optional<int> kept_level;
    // After a finish whose row the log could not take: the folder it went
    // to instead. Cleared by the next finish that writes to the log.
    std::optional<std::string> rows_saved_elsewhere;
    PlayLayout layout;
    // Who plays, and the chooser's and name field's buttons.
    PlayersView players;
    // The desktop records screen shows "모두 보기", every player's line, at
    // that page of as many as the layout fits.
    bool records_everyone = false;
    int everyone_page = 0;
    int everyone_pages = 1;

    // The question on screen; nullptr before the first level starts.
    const Trial* trial() const {
        return practice_trial_ != nullptr ? practice_trial_ : levels_->get_current_trial();
    }
    // During a practice at the level's end its questions are all asked: the
    // count stays at the last.
    LevelInfo level_info() const {
        LevelInfo info = levels_->get_level_info();
        if (practice) {
            info.question = std::min(info.question, info.total_questions);
        }
        return info;
    }
    // What the board shows of the count now: in full after a wrong answer,
    // else as far as the help went.
    CountShown count_shown() const {
        return board_state() == PlayState::Walkthrough ? COUNT_SHOWN_IN_FULL : count_shown_by(help);
    }
    // The state the board shows: under the quit question, the one it was
    // asked from.
    PlayState board_state() const { return state == PlayState::QuitQuestion ? quit_from_ : state; }
    int level_index() const { return levels_->get_current_level(); }
    // A study screen before the level's first question is showing.
    bool level_study_active() const {
        return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
    }
    // The options take an answer now.
    bool answering() const {
        return state == PlayState::Playing && !study_phase && !level_study_active();
    }
    // Playing, or showing an answer: the header and board are up.
    bool on_board() const {
        return state == PlayState::Playing || state == PlayState::Feedback ||
               state == PlayState::Walkthrough || state == PlayState::QuitQuestion;
    }
    // A press (a tap, a click, the page's answer button) on that option
    // would be taken as the answer now: not in the first moments of a new
    // question, nor a little longer where the last answer was given.
    bool takes_press_on(int option) const {
        return answering() && answer_settle_frames_ == 0 &&
               (option != last_pressed_option_ || same_place_frames_ == 0);
    }
    // The walkthrough takes the player's "다음" now (not in its first frames).
    bool walkthrough_waits() const {
        return state == PlayState::Walkthrough && settle_frames_ == 0;
    }

  private:
    friend class PlayCore;
    const LevelSource* levels_ = nullptr;
    const Trial* practice_trial_ = nullptr;
    int settle_frames_ = 0;
    PlayState quit_from_ = PlayState::Playing;
    int answer_settle_frames_ = 0;
    int same_place_frames_ = 0;
    int last_pressed_option_ = -1;
};

class PlayCore {
  public:
    // `feedback_frames`: how long an answer's toast shows before the next
    // question. `columns`: options per row.
    PlayCore(std::unique_ptr<LevelSource> levels, SessionRecorder& recorder, Layout layout,
             int columns, int feedback_frames, std::string language);

    // Carries out the command if the current state takes it; true when it
    // did (and the recorder hears of it while a session is open).
    bool apply(const Command& command);
    // One frame's time: the toast counts down, and its end moves on.
    void tick();

    const PlayView& view() const { return view_; }

    // Another screen size or shape (a turned phone, a resized window): the
    // question on screen is laid out anew, keeping the state, the focus and
    // the session.
    void set_layout(const Layout& layout);
    const Layout& layout() const { return layout_; }

    // The players on the device from now on, read and changed through
    // `store` (it outlives the core): with more than one the game opens on
    // the chooser, with one it plays as them on the menu as ever.
    void use_players(RosterStore& store);
    // Text typed into the name field (the input method's finished text),
    // and the text it is still composing, which only shows. False outside
    // the name field.
    bool type_text(std::string_view text);
    bool compose_text(std::string_view text);
    // The whole name at once, as the page's own field gives it, then taken
    // as "이대로 하기" takes it.
    bool give_name(std::string_view name);

    // The browser build's toast is shorter; the page switches it at start.
    void set_feedback_frames(int frames) { feedback_frames_ = frames; }

  private:
    bool act(const Command& command);
    // The chooser's and the name field's commands (player_screens.cpp).
    bool act_on_players(const Command& command);
    // The records screen's buttons: "모두 보기", its pages, the way back.
    bool act_on_records(const Command& command);
    // At `page`, or at the page of the one who plays now.
    void open_chooser(std::optional<int> page = std::nullopt);
    // For a new player, or for the current one's name (`renaming`).
    void open_name_field(bool renaming = false);
    void open_remove_question();
    bool remove_current_player();
    bool press_player_button(int index);
    void play_as(PlayerId player);
    bool accept_name();
    void lay_out_player_buttons();
    // The menu's offer to go on where the current player stopped, and its
    // choices laid out.
    void offer_players_resume();
    // The command of the menu's choice a press or Space takes, if any.
    // A new game from the first level, or a game resumed at a kept place.
    void start_game(std::optional<int> resume_at = std::nullopt);
    void start_level(int level_index);
    void prepare_trial();
    void lay_out_trial();
    // `pressed`: by a press, which the first moments of a question do not take.
    bool choose(int option_index, bool pressed);
    void ask_quit();
    void keep_playing();
    bool give_help();
    bool go_on_from_walkthrough();
    void advance_after_feedback();
    void show_practice();
    void end_level();
    bool take_level_choice(LevelChoice choice);
    void advance_level();
    void go_menu();
    void leave_level();
    bool study_took_press();
    void ensure_session_started();
    void finish_session(std::string_view status);

    std::unique_ptr<LevelSource> levels_;
    SessionRecorder& recorder_;
    Layout layout_;
    int columns_;
    int feedback_frames_;
    std::string language_;
    PracticeQueue practice_queue_;
    std::optional<Trial> practice_trial_;  // the practice on screen
    int question_index_ = 0;               // the level's question on screen, from 0
    bool questions_done_ = false;          // the level's own questions are all answered
    bool make_amount_introduced_ = false;  // in this game
    RosterStore* players_ = nullptr;
    PlayView view_;
};

}  // namespace boramnip

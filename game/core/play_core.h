// The play core: one session of the four-choice game, its states and rules,
// with no media library behind it. Every change of state goes through
// apply() (what the player asked for) or tick() (one frame's time); drawing
// and tests read view().
#pragma once

#include "content/level_source.h"
#include "core/command.h"
#include "core/layout.h"
#include "core/play_state.h"
#include "core/session_recorder.h"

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
    int focus = 0;                     // the option the keys point at
    int feedback_timer = 0;            // frames the toast still shows
    bool last_answer_correct = false;  // what the toast says
    bool study_phase = false;          // the question's study panel is up
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    LevelSummary level_summary;
    int total_score = 0;
    int total_trials = 0;
    int guide_scroll = 0;
    bool session_open = false;
    // After a finish whose row the log could not take: the folder it went
    // to instead. Cleared by the next finish that writes to the log.
    std::optional<std::string> rows_saved_elsewhere;
    PlayLayout layout;

    // The question on screen; nullptr before the first level starts.
    const Trial* trial() const { return levels_->get_current_trial(); }
    LevelInfo level_info() const { return levels_->get_level_info(); }
    int level_index() const { return levels_->get_current_level(); }
    // A study screen before the level's first question is showing.
    bool level_study_active() const {
        return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
    }
    // The options take an answer now.
    bool answering() const {
        return state == PlayState::Playing && !study_phase && !level_study_active();
    }
    // Playing or showing an answer's toast: the header and board are up.
    bool on_board() const { return state == PlayState::Playing || state == PlayState::Feedback; }

  private:
    friend class PlayCore;
    const LevelSource* levels_ = nullptr;
};

class PlayCore {
  public:
    // `feedback_frames`: how long an answer's toast shows before the next
    // question. `columns`: options per row.
    PlayCore(std::unique_ptr<LevelSource> levels, SessionRecorder& recorder, Layout layout,
             int columns, int feedback_frames, std::string language);

    // Carries out the command if the current state takes it; true when it did.
    bool apply(const Command& command);
    // One frame's time: the toast counts down, and its end moves on.
    void tick();

    const PlayView& view() const { return view_; }

    // Another screen size or shape (a turned phone, a resized window): the
    // question on screen is laid out anew, keeping the state, the focus and
    // the session.
    void set_layout(const Layout& layout);
    const Layout& layout() const { return layout_; }

    // The browser build's toast is shorter; the page switches it at start.
    void set_feedback_frames(int frames) { feedback_frames_ = frames; }

  private:
    void start_game();
    void start_level(int level_index);
    void prepare_trial();
    void lay_out_trial();
    bool choose(int option_index);
    void advance_after_feedback();
    void advance_level();
    void go_menu();
    bool study_took_press();
    void ensure_session_started();
    void finish_session(std::string_view status);

    std::unique_ptr<LevelSource> levels_;
    SessionRecorder& recorder_;
    Layout layout_;
    int columns_;
    int feedback_frames_;
    std::string language_;
    PlayView view_;
};

}  // namespace boramnip

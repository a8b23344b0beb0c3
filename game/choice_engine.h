// The family's four-choice engine: one game object with its play states,
// layout, input handling, feedback countdown, drawing and session hooks.
#pragma once

#include "constants.h"
#include "content_block.h"
#include "font.h"
#include "frame_clock.h"
#include "frame_key.h"
#include "language.h"
#include "level_source.h"
#include "sdl_ptrs.h"
#include "shared_session_logger.h"
#include "ui.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boramnip {

using relko::Rect;

// The values a game of the family sets on the engine.
struct GameIdentity {
    std::string caption = "인지 훈련";
    std::string session_name = "choice_game";
    int option_columns = 2;
    // The game's folder in the per-user data folder, where its log goes
    // when it has no family folder.
    relko::LogFolderNames log_folders{"relko", "choice_game"};
};

using LevelSourceFactory = std::function<std::unique_ptr<LevelSource>()>;

class ChoiceGame {
  public:
    ChoiceGame(GameIdentity identity, LevelSourceFactory make_level_manager);
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    const GameIdentity identity;
    const std::string& CAPTION() const { return identity.caption; }
    const std::string& SESSION_NAME() const { return identity.session_name; }
    int OPTION_COLUMNS() const { return identity.option_columns; }

    // Fields, in the order the constructor sets them.
    relko::WindowPtr window;
    relko::SurfacePtr screen;  // start-up size; copied to the window at present
    FrameClock clock;
    std::unique_ptr<LanguageManager> language_manager;
    std::unique_ptr<LevelSource> level_manager;
    std::unique_ptr<UIRenderer> ui_renderer;
    std::string state;
    int feedback_timer = 0;
    std::string feedback_text;
    relko::Color feedback_color;
    std::vector<Rect> option_rects;
    int keyboard_focus_index = 0;
    std::map<int, std::unique_ptr<relko::Font>> _font_cache;
    Lines summary_lines;
    int license_scroll_offset = 0;
    int total_score = 0;
    int total_trials = 0;
    bool study_phase = false;
    std::vector<StudyScreen> study_screens;
    int study_index = 0;
    std::unique_ptr<relko::SessionLogger> session_logger;
    bool session_active = false;
    std::vector<ContentBlock> _web_content_blocks;
    Rect board_rect;
    Rect prompt_rect;

    // True in the browser build; tests switch it on to exercise the page
    // branches natively.
    bool _web_build;

    // A desktop frame whose picture would equal the one last presented is
    // neither drawn nor presented. _frame_key() covers everything the
    // picture is made of; _frame_dirty forces the next frame to repaint (set
    // by input and window events, which may have cost the window its
    // contents). The browser build always draws: its page reads the texts
    // noted while drawing. Tests and measures switch the skip off to compare.
    bool _skip_unchanged_frames = true;
    bool _frame_dirty = true;
    std::optional<FrameKey> _presented_frame_key;
    FrameKey _frame_key() const;

    // The play screen's header texts, built again only when what they show
    // changes, so that drawing them allocates nothing.
    struct TopBarTexts {
        LevelInfo info;
        bool study_phase = false;
        Lines left;
        std::optional<std::string> center;
        std::optional<Lines> right;
    };
    std::optional<TopBarTexts> _top_bar_texts;

    // Per-frame steps. update and draw may be replaced (wrapped) on the one
    // game object; the frame loops always call these members.
    bool handle_events();
    std::function<void()> update;
    std::function<void()> draw;
    void run();

    // The engine's own update and draw, behind the members above.
    void own_update();
    void own_draw();

    void _layout(int option_count);
    void start_level(int level_index);
    void _prepare_trial();
    void _set_feedback(const std::string& text_key, relko::Color color);
    void _handle_choice(int option_index);
    void _advance_after_feedback();
    void _start_new_game();
    void _go_next_level();
    void _pointer_pressed(int x, int y);
    void _ensure_session_started();
    void _finish_session(const std::string& status);

    bool level_study_active() const;
    void _advance_study();

    // Drawing.
    void _draw_gameplay();
    void _draw_fitted_text(const Rect& rect, const std::string& text);
    int _fitted_text_size(const Rect& rect, const std::string& text);
    relko::Font& _sized_font(int size);
    void _draw_center_text(const Rect& rect, const std::string& text, const relko::Font& font,
                           int size, int weight = 800);
    void _draw_image_row(const Rect& board, const std::vector<std::string>& names);
    void _draw_study_screen();
    void _draw_study_panel(const Trial& trial);
    void present();

    void _reset_web_content_blocks();
    void _add_web_content_block(const Rect& rect, const std::string& text,
                                const std::vector<std::pair<std::string, StyleInput>>& style);
    std::vector<ContentBlock> _build_web_content_blocks() const;

  private:
    void handle_key(SDL_Keycode key);
    // Space, Return and a press first move through study screens and end a
    // study panel; true when the press was taken that way.
    bool _study_took_press();
};

}  // namespace boramnip

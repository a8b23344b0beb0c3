/*
 * Runs the four-choice game on SDL, from window and input to scoring and the session log. Each
 * pass of the loop polls events, counts down the feedback and draws; presses move a state string
 * from menu through playing and feedback to the end of a level or of the game. Starting a level
 * fetches its study pages and prepares the first trial, which lays out the option rectangles that
 * both pointer and keyboard answers rely on. The session opens with the first level started and is
 * closed once, on completion, Escape or quitting.
 */
#include "choice_engine.h"

#include "hangup.h"
#include "icons.h"
#include "keyboard_nav.h"
#include "platform_utils.h"
#include "senior_helpers.h"

#include <algorithm>
#include <stdexcept>

namespace boramnip {

using relko::Color;

namespace {

constexpr int kWidestBoard = 1120;
constexpr int kBoardTop = 130;
constexpr int kOptionGap = 24;
constexpr int kBoardToOptions = 26;
constexpr int kBottomMargin = 40;
// The two floors keep board and options usable: _layout() sets the board's share aside before
// sizing the options, and neither goes below its floor.
constexpr int kLowestBoard = 170;
constexpr int kLowestOption = 60;

// Counts line breaks plus one, so an empty prompt or no trial at all still counts as one line.
int line_count(const Trial* trial) {
    if (trial == nullptr) {
        return 1;
    }
    return static_cast<int>(std::count(trial->prompt.begin(), trial->prompt.end(), '\n')) + 1;
}

// Events after which the next frame repaints whatever the frame key says:
// input the game acts on, and the window being shown, uncovered, resized or
// restored, which may have cost it its contents.
bool may_change_picture(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Held-key repeats are ignored by handle_events(), so they need no repaint either.
            return event.key.repeat == 0;
        case SDL_QUIT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_WINDOWEVENT:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        default:
            return false;
    }
}

// Matching the window's format spares a pixel conversion at each copy. SDL counts only the bits in
// use, so RGB888, though four bytes wide, reports 24 and comes back through the fallback as
// itself.
Uint32 window_pixel_format(SDL_Window* window) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(format) != 32) {
        return SDL_PIXELFORMAT_RGB888;
    }
    return format;
}

}  // namespace

ChoiceGame::ChoiceGame(GameIdentity game_identity, LevelSourceFactory make_level_manager)
    : identity(std::move(game_identity)), _web_build(IS_WEB_PLATFORM) {
    setup_media_environment();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    }
    // The OpenGL-backed window surface costs many times more CPU per frame
    // on machines without a GPU; the plain framebuffer draws the same.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 flags = _web_build ? 0 : SDL_WINDOW_RESIZABLE;
    window.reset(SDL_CreateWindow(CAPTION().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  SCREEN_WIDTH, SCREEN_HEIGHT, flags));
    if (!window) {
        throw std::runtime_error(std::string("the window could not open: ") + SDL_GetError());
    }
    SDL_SetWindowTitle(window.get(), CAPTION().c_str());
    // Layout and drawing keep the start-up size whatever the window does,
    // so frames are drawn here and copied to the window at present.
    screen.reset(SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32,
                                                window_pixel_format(window.get())));
    if (!screen) {
        throw std::runtime_error(std::string("the drawing surface failed: ") + SDL_GetError());
    }
    // A surface whose format has alpha starts out blending; with blending off, a copy replaces
    // what was in the window.
    SDL_SetSurfaceBlendMode(screen.get(), SDL_BLENDMODE_NONE);

    language_manager = std::make_unique<LanguageManager>();
    level_manager = make_level_manager();
    // The renderer is given the surface and the texts, so both must exist before it.
    ui_renderer = std::make_unique<UIRenderer>(screen.get(), *language_manager);
    state = std::string(GAME_STATES.MENU);
    feedback_color = COLORS.SUCCESS;
    session_logger = std::make_unique<relko::SessionLogger>(
        SESSION_NAME(), relko::default_session_log_place(identity.log_folders));

    // The loop calls these two callables, not the methods directly, so assigning others changes
    // what a frame does.
    update = [this] { own_update(); };
    draw = [this] { own_draw(); };
}

ChoiceGame::~ChoiceGame() = default;

// Level pages are showing while the index is inside the list; stepping past the last page ends
// them without clearing the list.
bool ChoiceGame::level_study_active() const {
    return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
}

void ChoiceGame::_advance_study() {
    study_index += 1;
}

// Shares the height between board and options, options first. Were SCREEN_HEIGHT 900, space would
// be 704; four options in two columns make two rows, (704 - 170 - 24) / 2 = 255 is cut to 126, the
// options take 276, and the board gets min(428, 380) = 380.
void ChoiceGame::_layout(int option_count) {
    const int board_width = std::min(kWidestBoard, SCREEN_WIDTH - 80);
    const int board_x = relko::floor_div(SCREEN_WIDTH - board_width, 2);
    const int columns = std::max(1, OPTION_COLUMNS());
    // Rounds up, so a part-filled last row still counts: five options in two columns need three
    // rows. At least one row is kept, which also guards the division below when there are no
    // options.
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    // Prompts of five lines or more trade option height for a taller board.
    const bool tall = line_count(level_manager->get_current_trial()) > 4;
    const int tallest_option = tall ? 96 : 126;
    const int tallest_board = tall ? 460 : 380;

    const int space = SCREEN_HEIGHT - kBoardTop - kBoardToOptions - kBottomMargin;
    int option_height = (space - kLowestBoard - kOptionGap * (rows - 1)) / rows;
    option_height = std::clamp(option_height, kLowestOption, tallest_option);
    const int options_height = rows * option_height + kOptionGap * (rows - 1);
    const int board_height =
        std::max(std::min(space - options_height, tallest_board), kLowestBoard);

    board_rect = Rect{board_x, kBoardTop, board_width, board_height};
    prompt_rect = board_rect.inflated(-56, -40);

    // Options fill row by row. On a 1120 board with two columns each is (1120 - 24) / 2 = 548
    // wide, and option 3 lands in row 1, column 1.
    const int option_width = (board_width - kOptionGap * (columns - 1)) / columns;
    option_rects.clear();
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        option_rects.push_back(
            Rect{board_x + column * (option_width + kOptionGap),
                 board_rect.bottom() + kBoardToOptions + row * (option_height + kOptionGap),
                 option_width, option_height});
    }
}

// The order matters: the session must be open before play is logged, and the level must be started
// before its study pages and current trial are read.
void ChoiceGame::start_level(int level_index) {
    _ensure_session_started();
    level_manager->start_level(level_index);
    study_screens = level_manager->study_screens();
    study_index = 0;
    _prepare_trial();
}

// Resets what belongs to one trial. The focus returns to 0 because the old index may not fit the
// new rectangles. Without a trial there are no rectangles, so _handle_choice() refuses every
// index.
void ChoiceGame::_prepare_trial() {
    const Trial* trial = level_manager->get_current_trial();
    _layout(trial ? static_cast<int>(trial->options.size()) : 0);
    keyboard_focus_index = 0;
    study_phase = trial != nullptr && !trial->study_text.empty();
    state = std::string(GAME_STATES.PLAYING);
}

void ChoiceGame::_set_feedback(const std::string& text_key, Color color) {
    feedback_text = language_manager->get_text(text_key);
    feedback_color = color;
    // Counted in frames, one per own_update(); the web build shows feedback for at most FPS
    // frames, about a second.
    feedback_timer = _web_build ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

// Scores an answer once: the state becomes feedback at the end, so a second press on the same
// trial is turned away by the first check.
void ChoiceGame::_handle_choice(int option_index) {
    if (state != GAME_STATES.PLAYING || study_phase || level_study_active()) {
        return;
    }
    // There is one rectangle per option of the current trial, so this bound also keeps the index
    // valid for check_answer().
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) {
        return;
    }
    const bool correct = level_manager->check_answer(option_index);
    total_trials += 1;
    if (correct) {
        total_score += 1;
        session_logger->increment("correct_actions");
        _set_feedback("correct", COLORS.SUCCESS);
    } else {
        session_logger->increment("wrong_actions");
        _set_feedback("wrong", COLORS.ERROR);
    }
    session_logger->set_metric("score", total_score);
    session_logger->checkpoint();
    state = std::string(GAME_STATES.FEEDBACK);
}

void ChoiceGame::own_update() {
    if (feedback_timer > 0) {
        feedback_timer -= 1;
        // Escape can return to the menu while the timer still runs; without the state check its
        // end would push the abandoned game onward.
        if (feedback_timer == 0 && state == GAME_STATES.FEEDBACK) {
            _advance_after_feedback();
        }
    }
}

void ChoiceGame::_advance_after_feedback() {
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    // Read before the next level starts, while the manager still stands on the one just played. A
    // score of 4 out of 5 ends the line with "4 / 5".
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {"이번 단계 점수 " + std::to_string(info.score) + " / " +
                     std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = std::string(GAME_STATES.GAME_COMPLETE);
        // Only the last level closes the session; between levels it stays open and the next level
        // continues it.
        _finish_session("completed");
    } else {
        state = std::string(GAME_STATES.LEVEL_COMPLETE);
    }
}

void ChoiceGame::_start_new_game() {
    total_score = 0;
    total_trials = 0;
    start_level(0);
}

void ChoiceGame::_go_next_level() {
    level_manager->next_level();
    // The level number is read after the manager has moved on, and start_level() then loads the
    // pages and the first trial for it.
    start_level(level_manager->get_current_level());
}

// Returns false when the game should end, with the session already finished as "stopped". Events
// still queued at that point are left unread.
bool ChoiceGame::handle_events() {
    if (hangup_requested()) {
        _finish_session("stopped");
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (may_change_picture(event)) {
            _frame_dirty = true;
        }
        switch (event.type) {
            case SDL_QUIT:
                _finish_session("stopped");
                return false;
            case SDL_KEYDOWN:
                // A held key repeats; only the first press counts, or a held
                // Space would answer each new question the moment it shows.
                if (event.key.repeat == 0) {
                    handle_key(event.key.keysym.sym);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL doubles every touch as a mouse press; the finger event
                // already acted on it.
                if (event.button.button == SDL_BUTTON_LEFT &&
                    event.button.which != SDL_TOUCH_MOUSEID) {
                    if (const auto pos = get_touch_pos(event, screen.get())) {
                        _pointer_pressed(pos->first, pos->second);
                    }
                }
                break;
            case SDL_FINGERDOWN:
                // The mirror of the mouse check above: SDL can also report a mouse press as a
                // touch, and a click must not act twice.
                if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                    if (const auto pos = get_touch_pos(event, screen.get())) {
                        _pointer_pressed(pos->first, pos->second);
                    }
                }
                break;
            case SDL_MOUSEWHEEL:
                if (state == GAME_STATES.LICENSE) {
                    // With flipped scrolling SDL reports the wheel reversed, so the sign is turned
                    // back. Wheel up then lowers the offset, which stops at 0: offset 3 with dy 5
                    // gives 0.
                    const int dy = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                   : event.wheel.y;
                    license_scroll_offset = std::max(0, license_scroll_offset - dy);
                }
                break;
            default:
                break;
        }
    }
    return true;
}

void ChoiceGame::handle_key(SDL_Keycode key) {
    // Arrows move the focus only while an answer would be accepted, not over study material or
    // feedback.
    const bool answering = state == GAME_STATES.PLAYING && !study_phase && !level_study_active();
    switch (key) {
        case SDLK_i:
            if (state == GAME_STATES.MENU) {
                state = std::string(GAME_STATES.LICENSE);
            }
            break;
        case SDLK_ESCAPE:
            if (state == GAME_STATES.LICENSE) {
                state = std::string(GAME_STATES.MENU);
            } else if (state == GAME_STATES.PLAYING || state == GAME_STATES.FEEDBACK) {
                // Leaving closes the session, so a game started later from the menu opens a new
                // one.
                _finish_session("stopped");
                state = std::string(GAME_STATES.MENU);
            }
            break;
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_UP:
        case SDLK_DOWN:
            if (answering) {
                keyboard_focus_index =
                    relko::move_rect_focus(option_rects, keyboard_focus_index, key);
            }
            break;
        case SDLK_SPACE:
        case SDLK_RETURN:
            if (state == GAME_STATES.MENU) {
                _start_new_game();
            } else if (state == GAME_STATES.PLAYING) {
                // A press that turns a study page is used up by it, so it cannot also answer the
                // question behind it.
                if (!_study_took_press()) {
                    _handle_choice(keyboard_focus_index);
                }
            } else if (state == GAME_STATES.LEVEL_COMPLETE) {
                _go_next_level();
            } else if (state == GAME_STATES.GAME_COMPLETE) {
                state = std::string(GAME_STATES.MENU);
            }
            break;
        default:
            break;
    }
}

// Outside a question a press anywhere on the screen counts. During feedback it does nothing, as
// the timer alone moves on.
void ChoiceGame::_pointer_pressed(int x, int y) {
    if (state == GAME_STATES.MENU) {
        _start_new_game();
    } else if (state == GAME_STATES.PLAYING) {
        if (!_study_took_press()) {
            for (int i = 0; i < static_cast<int>(option_rects.size()); ++i) {
                if (option_rects[i].contains(x, y)) {
                    _handle_choice(i);
                    break;
                }
            }
        }
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == GAME_STATES.GAME_COMPLETE || state == GAME_STATES.LICENSE) {
        state = std::string(GAME_STATES.MENU);
    }
}

// Level pages go first, then the trial's own study text, one step a press. Two pages and a first
// trial with study text take three presses before the fourth can answer.
bool ChoiceGame::_study_took_press() {
    if (level_study_active()) {
        _advance_study();
        return true;
    }
    if (study_phase) {
        study_phase = false;
        return true;
    }
    return false;
}

void ChoiceGame::_ensure_session_started() {
    if (session_active) {
        return;
    }
    const std::string language = language_manager->get_current_language();
    try {
        session_logger->start(language);
    } catch (const relko::SessionLogError&) {
        // The folder cannot be made now; the game goes on and the row is
        // written by a later finish or at exit, once the folder is there.
        session_logger->begin(language);
    }
    // Set after either route, so that a session whose folder failed is still finished later.
    session_active = true;
}

void ChoiceGame::_finish_session(const std::string& status) {
    if (!session_active) {
        return;
    }
    // Cleared before writing, so a failed write still ends the session here and a later quit does
    // not finish it again.
    session_active = false;
    try {
        session_logger->finish(status);
    } catch (const relko::SessionLogError&) {
        // The logger keeps the unwritten row and writes it with the next row,
        // or at exit; the player is not interrupted.
    }
}

// After handle_events() says stop, one last update and draw still run, so both must cope with a
// finished session.
void ChoiceGame::run() {
    bool keep_going = true;
    while (keep_going) {
        keep_going = handle_events();
        update();
        draw();
        clock.tick(FPS);
    }
    // The window has to be destroyed while SDL is still running, so it goes before SDL_Quit() and
    // is not left to the destructor.
    window.reset();
    SDL_Quit();
}

}  // namespace boramnip

#include "sdl/choice_engine.h"

#include "platform/hangup.h"
#include "platform/platform_info.h"
#include "platform/touch.h"
#include "sdl/icons.h"
#include "sdl/window_fit.h"
#include "shared/keyboard_nav.h"

#include <algorithm>
#include <stdexcept>

namespace boramnip {

using relko::Color;

namespace {

// Events after which the next frame repaints whatever the frame key says:
// input the game acts on, and the window being shown, uncovered, resized or
// restored, which may have cost it its contents.
bool may_change_picture(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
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

int feedback_frames(bool web_build) {
    // The page's toast is its own element and needs less time on screen.
    return web_build ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

std::unique_ptr<LevelSource> made(const LevelSourceFactory& factory) {
    auto source = factory();
    if (!source) {
        throw std::logic_error("the game has no level source");
    }
    return source;
}

}  // namespace

ChoiceGame::ChoiceGame(GameIdentity game_identity, LevelSourceFactory make_level_manager,
                       Layout layout)
    : identity(std::move(game_identity)),
      layout_(layout),
      landscape_(layout.screen),
      landscape_layout_(layout),
      recorder_(std::make_unique<relko::SessionLogger>(
          identity.session_name, relko::default_session_log_place(identity.log_folders))),
      core_(made(make_level_manager), recorder_, layout_, identity.option_columns,
            feedback_frames(IS_WEB_PLATFORM), language_.get_current_language()),
      web_build_(IS_WEB_PLATFORM) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        throw std::logic_error("the game needs the media library started (MediaSession)");
    }
    // The OpenGL-backed window surface costs many times more CPU per frame
    // on machines without a GPU; the plain framebuffer draws the same.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 flags = web_build_ ? 0 : SDL_WINDOW_RESIZABLE;
    const ScreenSize size = layout_.screen;
    window.reset(SDL_CreateWindow(CAPTION().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, flags));
    if (!window) {
        throw std::runtime_error(std::string("the window could not open: ") + SDL_GetError());
    }
    SDL_SetWindowTitle(window.get(), CAPTION().c_str());
    shown_ = Rect{0, 0, size.width, size.height};
}

void ChoiceGame::set_drawing_size(ScreenSize size) {
    if (size == layout_.screen) {
        return;
    }
    // Back at the design size the game is exactly as it started.
    const FontSizes old_fonts = layout_.fonts;
    layout_ = size == landscape_ ? landscape_layout_ : layout_for_screen(size);
    if (layout_.fonts != old_fonts) {
        fonts_.keep_only(layout_.fonts);
    }
    core_.set_layout(layout_);
    spare_.reset();
    painter_.mark_dirty();
    if (page_) {
        // The canvas takes the drawing size; the page scales it to its stage.
        SDL_SetWindowSize(window.get(), size.width, size.height);
    }
}

void ChoiceGame::follow_window_size(int width, int height) {
    if (!follows_window() || width <= 0 || height <= 0) {
        return;
    }

    if (width != landscape_.width || height != landscape_.height) {
        set_drawing_size(drawing_size_for_viewport(landscape_, width, height));
    } else {
        set_drawing_size(landscape_);
    }
    shown_ = fitted_into(layout_.screen, width, height);
}

ChoiceGame::~ChoiceGame() = default;

void ChoiceGame::set_page_build(bool on) {
    web_build_ = on;
    // The page shows the texts; the canvas keeps the board and pictures.
    painter_.mark_dirty();
    core_.set_feedback_frames(feedback_frames(on));
}

bool ChoiceGame::apply(const Command& command) {
    const PlayState before = view().state;
    const bool acted = core_.apply(command);
    if (acted && before != PlayState::Records && view().state == PlayState::Records) {
        // The records are the log's as it is now (the core has no files):
        // the fallback folder's when the last rows went there, where the
        // menu's note points the carer too.
        const relko::SessionLogger& log = session_log();
        records_ = read_records_shown(
            log.last_rows_went_elsewhere() ? log.last_written_file() : log.log_file(),
            local_today());
    }
    return acted;
}

void ChoiceGame::attach_page(std::unique_ptr<PagePresenter> page) {
    page_ = std::move(page);
}

bool ChoiceGame::frame() {
    const bool keep_going = handle_events();
    update();
    draw();
    return keep_going;
}

void ChoiceGame::update() {
    if (page_) {
        page_->before_update(*this);
    }
    core_.tick();
}

void ChoiceGame::draw() {
    const Scene& scene = scenes_.build(view(), layout_, language_, measures_, records_,
                                       web_build_ ? TextsShown::OnPage : TextsShown::OnCanvas);
    SDL_Surface* target = frame_surface();
    target_ = target;
    if (painter_.paint(scene.canvas, target)) {
        present();
    }
    if (page_) {
        page_->after_draw(*this);
    }
}

bool ChoiceGame::handle_events() {
    if (hangup_requested()) {
        apply(Command::quit());
        return false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (may_change_picture(event)) {
            painter_.mark_dirty();
        }
        switch (event.type) {
            case SDL_QUIT:
                apply(Command::quit());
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
                    if (const auto pos = press_position(event)) {
                        pointer_pressed(pos->first, pos->second);
                    }
                }
                break;
            case SDL_FINGERDOWN:
                if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                    if (const auto pos = press_position(event)) {
                        pointer_pressed(pos->first, pos->second);
                    }
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The window's own size, not the event's: a later resize
                    // may already be under way, and the press that follows
                    // must map by the size shown.
                    int width = 0;
                    int height = 0;
                    SDL_GetWindowSize(window.get(), &width, &height);
                    follow_window_size(width, height);
                }
                break;
            case SDL_MOUSEWHEEL:
                apply(Command::scroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                          ? -event.wheel.y
                                          : event.wheel.y));
                break;
            default:
                break;
        }
    }
    return true;
}

std::optional<Point> ChoiceGame::press_position(const SDL_Event& event) const {
    const ScreenSize size = layout_.screen;
    if (IS_WEB_PLATFORM || page_ ||
        (shown_.x == 0 && shown_.y == 0 && shown_.w == size.width && shown_.h == size.height)) {
        return touch_pos_for(event, size.width, size.height, IS_WEB_PLATFORM, browser_page());
    }
    // The frame is scaled into the window: window pixels back to the frame's.
    int window_w = 0;
    int window_h = 0;
    SDL_GetWindowSize(window.get(), &window_w, &window_h);
    const auto pos = touch_pos_for(event, window_w, window_h, false, nullptr);
    if (!pos || shown_.w <= 0 || shown_.h <= 0) {
        return pos;
    }
    return Point{
        static_cast<int>(relko::floor_div((pos->first - shown_.x) * size.width, shown_.w)),
        static_cast<int>(relko::floor_div((pos->second - shown_.y) * size.height, shown_.h))};
}

void ChoiceGame::handle_key(SDL_Keycode key) {
    if (const auto move = relko::focus_move_of(key)) {
        apply(Command::focus(*move));
        return;
    }
    switch (key) {
        case SDLK_i:
            apply(Command::open_guide());
            break;
        case SDLK_r:
            // The page has its own records view (its "기록" button).
            if (!web_build_) {
                apply(Command::open_records());
            }
            break;
        case SDLK_ESCAPE:
            apply(Command::back());
            break;
        case SDLK_SPACE:
        case SDLK_RETURN:
            apply(Command::confirm());
            break;
        default:
            break;
    }
}

void ChoiceGame::pointer_pressed(int x, int y) {
    const auto& options = view().layout.options;
    int hit = -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (options[i].contains(x, y)) {
            hit = i;
            break;
        }
    }
    apply(Command::press(hit));
}

void ChoiceGame::run() {
    while (frame()) {
        clock_.tick(FPS);
    }
}

}  // namespace boramnip

#include "sdl/sdl_game.h"

#include "platform/browser_page.h"
#include "platform/hangup.h"
#include "platform/platform_info.h"
#include "platform/session_log_folder.h"
#include "platform/touch.h"
#include "records/records_texts.h"
#include "sdl/window_fit.h"
#include "shared/sdl_ptrs.h"
#include "shared/utf8_path.h"

#include <stdexcept>

namespace boramnip {

namespace {

GameWindow opened_window(const std::string& caption, ScreenSize size) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        throw std::logic_error("the game needs the media library started (MediaSession)");
    }
    // The browser's canvas takes the size the page's viewport asks for.
    return GameWindow(caption, size, !IS_WEB_PLATFORM);
}

}  // namespace

SdlGame::SdlGame(GameIdentity game_identity, LevelSourceFactory make_levels, ScreenSize size)
    : identity(std::move(game_identity)),
      recorder_(std::make_unique<relko::SessionLogger>(
          identity.session_name, default_session_log_place(identity.log_folders))),
      app_(make_levels(), recorder_, records_reader_, layout_for_screen(size),
           identity.option_columns),
      window_(opened_window(identity.caption, size)),
      landscape_(size),
      page_build_(IS_WEB_PLATFORM) {
    app_.show_texts_on_page(page_build_);
    edge_.set_page_build(page_build_);
    // SDL starts with text input on where the platform has no on-screen
    // keyboard; only the name field takes text.
    SDL_StopTextInput();
}

SdlGame::~SdlGame() = default;

std::size_t SdlGame::play_with_players(relko::SessionLogPlace place) {
    // The records report and the settings beside the first player's log go
    // with it when that player is removed.
    const std::string settings_file =
        relko::PlayerFolders(identity.session_name, place).settings_file_in({}).string();
    auto files = std::make_unique<PlayerFiles>(
        identity.session_name, std::move(place),
        std::vector<std::string>{std::string(records_text::REPORT_FILE), settings_file});
    PlayerFiles* const kept = files.get();
    // The report lists every player's records.
    records_reader_.use_players(*kept);
    const std::size_t recovered = play_with_players(std::move(files));
    player_files_ = kept;
    return recovered;
}

std::size_t SdlGame::play_with_players(std::unique_ptr<RosterStore> store, LogName log_name) {
    player_files_ = nullptr;
    log_name_ = std::move(log_name);
    players_ = std::move(store);
    return app_.use_players(*players_, recorder_);
}

void SdlGame::set_drawing_size(ScreenSize size) {
    if (size == app_.layout().screen) {
        return;
    }
    const FontSizes fonts = app_.layout().fonts;
    app_.set_layout(layout_for_screen(size));
    if (app_.layout().fonts != fonts) {
        fonts_.keep_only(app_.layout().fonts);
    }
    window_.forget_spare();
    painter_.mark_dirty();
    if (page_) {
        // The canvas takes the drawing size; the page scales it to its stage.
        window_.set_size(size);
    }
}

void SdlGame::follow_window_size(int width, int height) {
    if (!follows_window() || width <= 0 || height <= 0) {
        return;
    }
    if (width != landscape_.width || height != landscape_.height) {
        set_drawing_size(drawing_size_for_viewport(landscape_, width, height));
    } else {
        set_drawing_size(landscape_);
    }
    window_.set_shown(fitted_into(app_.layout().screen, width, height));
}

void SdlGame::window_resized() {
    // The window's own size, not the event's: a later resize may already be
    // under way, and the press that follows must map by the size shown.
    const ScreenSize size = window_.size();
    follow_window_size(size.width, size.height);
}

PagePresenter& SdlGame::attach_page() {
    set_page_build(true);
    page_ = std::make_unique<PagePresenter>(landscape_);
    return *page_;
}

void SdlGame::set_page_build(bool on) {
    page_build_ = on;
    // The page shows the texts; the canvas keeps the board and pictures.
    app_.show_texts_on_page(on);
    edge_.set_page_build(on);
    painter_.mark_dirty();
}

bool SdlGame::frame() {
    const bool keep_going = handle_events();
    update();
    draw();
    return keep_going;
}

bool SdlGame::frame_page_first() {
    const bool keep_going = handle_events();
    update();
    if (page_) {
        // The painter finds the canvas changed at the next frame's draw.
        page_->after_draw(app_.build_scene(measures_));
    }
    return keep_going;
}

bool SdlGame::handle_events() {
    if (hangup_requested()) {
        app_.apply(Command::quit());
        return false;
    }
    const InputEdge::Polled polled = edge_.handle_events();
    if (polled.may_repaint) {
        painter_.mark_dirty();
    }
    return polled.keep_going;
}

void SdlGame::update() {
    if (page_) {
        page_->before_update(*this);
    }
    app_.tick();
    speech_.pass(app_);
    follow_text_input();
}

void SdlGame::follow_text_input() {
    const bool wanted = takes_text() && !page_build_;
    if (wanted == text_input_on_) {
        return;
    }
    text_input_on_ = wanted;
    if (wanted) {
        SDL_Rect field = relko::to_sdl(name_field_box(app_.layout()));
        SDL_SetTextInputRect(&field);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlGame::draw() {
    const Scene& scene = app_.build_scene(measures_);
    SDL_Surface* target = frame_surface();
    if (painter_.paint(scene.canvas, target)) {
        window_.present(target, follows_window());
    }
    if (page_) {
        const PlayersView& players = app_.view().players;
        const PlayersShown shown{recorder_.logs_used(), players.count, players.current_name};
        if (shown != players_shown_to_page_) {
            players_shown_to_page_ = shown;
            const auto whose = recorder_.player();
            page_->set_player(players.count > 1 ? players.current_name : std::string(),
                              log_name_ && whose
                                  ? log_name_(*whose)
                                  : relko::path_to_utf8(recorder_.logger().log_file()),
                              players_ != nullptr, everyone_for_page());
        }
        page_->after_draw(scene);
    }
}

std::vector<PagePlayerLog> SdlGame::everyone_for_page() {
    std::vector<PagePlayerLog> everyone;
    if (players_ == nullptr || !log_name_ || app_.view().players.count < 2) {
        return everyone;
    }
    // Kept here: the list lives in the roster, not past it.
    const Roster roster = players_->roster();
    for (const Player& player : roster.players()) {
        everyone.push_back({player.name, log_name_(player.id)});
    }
    return everyone;
}

void SdlGame::run() {
    while (frame()) {
        clock_.tick(FPS);
    }
}

SDL_Surface* SdlGame::frame_surface() {
    SDL_Surface* window_surface = SDL_GetWindowSurface(window_.sdl_window());
    if (window_surface == nullptr) {
        return nullptr;
    }
    if (follows_window()) {
        // A resize the event queue has not told of yet still counts.
        follow_window_size(window_surface->w, window_surface->h);
    }
    return window_.frame_surface(app_.layout().screen);
}

std::optional<std::pair<int, int>> SdlGame::press_point(const SDL_Event& event) const {
    const ScreenSize size = app_.layout().screen;
    const relko::Rect& shown = window_.shown();
    if (IS_WEB_PLATFORM || page_ ||
        (shown.x == 0 && shown.y == 0 && shown.w == size.width && shown.h == size.height)) {
        return touch_pos_for(event, size.width, size.height, IS_WEB_PLATFORM, browser_page());
    }
    // The frame is scaled into the window: window pixels back to the frame's.
    const ScreenSize window = window_.size();
    const auto pos = touch_pos_for(event, window.width, window.height, false, nullptr);
    if (!pos || shown.w <= 0 || shown.h <= 0) {
        return pos;
    }
    return Point{
        static_cast<int>(relko::floor_div((pos->first - shown.x) * size.width, shown.w)),
        static_cast<int>(relko::floor_div((pos->second - shown.y) * size.height, shown.h))};
}

}  // namespace boramnip

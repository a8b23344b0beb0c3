// The family's four-choice engine at the desktop's edge: it owns the window,
// turns SDL's events into the play core's commands, and draws the core's
// view. The rules live in the play core.
#pragma once

#include "content/constants.h"
#include "content/language.h"
#include "content/level_source.h"
#include "core/command.h"
#include "core/layout.h"
#include "core/play_core.h"
#include "frame/scene.h"
#include "frame/screen_texts.h"
#include "platform/frame_clock.h"
#include "records/records_screen.h"
#include "sdl/font_shelf.h"
#include "sdl/scene_painter.h"
#include "sdl/sdl_measures.h"
#include "sdl/session_log_recorder.h"
#include "shared/sdl_ptrs.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boramnip {

using relko::Rect;

// The three values a game of the family sets on the engine.
struct GameIdentity {
    std::string caption = "인지 훈련";
    std::string session_name = "choice_game";
    int option_columns = 2;
    // The game's folder in the per-user data folder, where its log goes
    // when it has no family folder.
    relko::LogFolderNames log_folders{"relko", "choice_game"};
};

using LevelSourceFactory = std::function<std::unique_ptr<LevelSource>()>;

class ChoiceGame;

// The browser page beside the canvas: before a frame's update it hands in
// the page's words, after its drawing it takes the frame's state.
class PagePresenter {
  public:
    virtual ~PagePresenter() = default;
    virtual void before_update(ChoiceGame& game) = 0;
    virtual void after_draw(ChoiceGame& game) = 0;
};

class ChoiceGame {
  public:
    // `layout`: where things go and how large the type is; by default the
    // design size's.
    ChoiceGame(GameIdentity identity, LevelSourceFactory make_level_manager,
               Layout layout = layout_for_screen(ScreenSize{}));
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    const GameIdentity identity;
    const std::string& CAPTION() const { return identity.caption; }
    const std::string& SESSION_NAME() const { return identity.session_name; }

    // What the session shows; read-only.
    const PlayView& view() const { return core_.view(); }
    // Hands the core a command (from any input); true when it acted.
    bool apply(const Command& command);

    // One frame, the same in both builds: events, update, draw. False once
    // the window closed (or a hangup came).
    bool frame();
    // Its steps: SDL's events become commands; the page's words come in and
    // the toast counts down; the frame is drawn and handed to the page.
    bool handle_events();
    void update();
    void draw();
    // The desktop loop: frames at FPS until the window closes.
    void run();

    // The size the frame is drawn at. Another size lays the game out anew
    // for it (upright when taller than wide), keeping the question, the
    // focus and the session; with a page attached the canvas takes the size.
    void set_drawing_size(ScreenSize size);
    const Layout& layout() const { return layout_; }
    // The landscape design size the game started with.
    ScreenSize landscape_size() const { return landscape_; }

    // The browser page, from now on for the game's lifetime (the browser
    // build and tests of it).
    void attach_page(std::unique_ptr<PagePresenter> page);

    const LanguageManager& texts() const { return language_; }
    relko::SessionLogger& session_log() { return recorder_.logger(); }
    void use_session_log(std::unique_ptr<relko::SessionLogger> logger) {
        recorder_.use(std::move(logger));
    }

    // The browser build's page shows the texts (the canvas paints none);
    // its toast is shorter. Tests switch it on to exercise the page natively.
    void set_page_build(bool on);
    bool page_build() const { return web_build_; }

    // What the last frame showed (made by draw()).
    const Scene& scene() const { return scenes_.scene(); }

    // The painter of the frames, the fonts they are painted and measured
    // with, and what measures the scene with them.
    ScenePainter& painter() { return painter_; }
    FontShelf& fonts() { return fonts_; }
    SceneMeasures& measures() { return measures_; }

    // Where the frame is drawn: the window's own surface when the window has
    // the layout's size, else a surface of the layout's size copied to it.
    SDL_Surface* frame_surface();
    SDL_Window* sdl_window() const { return window.get(); }

  private:
    std::optional<std::pair<int, int>> press_position(const SDL_Event& event) const;
    // A desktop window of another size than the start-up one gets the
    // layout of its shape, drawn to fit it.
    void follow_window_size(int width, int height);
    // The drawing size follows the desktop window's, not the page's viewport.
    bool follows_window() const { return !page_ && !web_build_; }
    void handle_key(SDL_Keycode key);
    void pointer_pressed(int x, int y);

    void present();

    relko::WindowPtr window;
    FontShelf fonts_;
    SdlMeasures measures_{fonts_};
    ScenePainter painter_{fonts_};
    FrameClock clock_;
    std::unique_ptr<PagePresenter> page_;
    LanguageManager language_;
    Layout layout_;
    ScreenSize landscape_;
    Layout landscape_layout_;
    SessionLogRecorder recorder_;
    PlayCore core_;
    bool web_build_;
    SceneBuilder scenes_;
    // Read from the log each time the records screen opens.
    RecordsShown records_;

    relko::SurfacePtr spare_;        // only while the window has another size
    Rect shown_;                     // where the frame shows in the window
    SDL_Surface* target_ = nullptr;  // the surface the last frame was drawn on
};

}  // namespace boramnip

// The four-choice game on SDL: the window (the page's canvas in the
// browser build), the input edge, the painter and the fonts around the
// game itself (ChoiceGame, no SDL), with the session log it writes and, in
// the browser build, the page presenter. One frame, the same in both
// builds: events to commands, the page's word and the clock, the scene
// painted and handed to the page.
#pragma once

#include "app/choice_game.h"
#include "app/session_log_recorder.h"
#include "content/constants.h"
#include "content/level_source.h"
#include "content/player_settings.h"
#include "core/command.h"
#include "core/layout.h"
#include "frame/scene.h"
#include "page/page_presenter.h"
#include "platform/frame_clock.h"
#include "platform/player_files.h"
#include "sdl/font_shelf.h"
#include "sdl/game_window.h"
#include "sdl/input_edge.h"
#include "sdl/log_records_reader.h"
#include "sdl/scene_painter.h"
#include "sdl/sdl_measures.h"
#include "sdl/speech_relay.h"
#include "shared/shared_session_logger.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace boramnip {

// The values a game of the family sets.
struct GameIdentity {
    std::string caption = "인지 훈련";
    std::string session_name = "choice_game";
    int option_columns = 2;
    // The game's folder in the per-user data folder, where its log goes
    // when it has no family folder.
    relko::LogFolderNames log_folders{"relko", "choice_game"};
};

using LevelSourceFactory = std::function<std::unique_ptr<LevelSource>()>;

class SdlGame : private InputEdge::Host, private CommandSink {
  public:
    // `size`: the window's and the design's size (its layout follows).
    // Needs the media library started (MediaSession).
    SdlGame(GameIdentity identity, LevelSourceFactory make_levels, ScreenSize size = ScreenSize{});
    ~SdlGame() override;
    SdlGame(const SdlGame&) = delete;
    SdlGame& operator=(const SdlGame&) = delete;

    const GameIdentity identity;
    const std::string& CAPTION() const { return identity.caption; }
    const std::string& SESSION_NAME() const { return identity.session_name; }

    // The game: its commands, its view and its scene.
    ChoiceGame& app() { return app_; }
    const ChoiceGame& app() const { return app_; }

    // One frame, the same in both builds: events, update, draw. False once
    // the window closed (or a hangup came).
    bool frame();
    // A frame for a press the page handed over: its texts go to the page at
    // once, and the canvas is painted with the next frame, so that the
    // answer's message is not held back by the painting.
    bool frame_page_first();
    // Its steps: SDL's events become commands; the page's word comes in and
    // the toast counts down; the scene is painted and handed to the page.
    bool handle_events();
    void update();
    void draw();
    // The desktop loop: frames at FPS until the window closes.
    void run();

    // The size the frame is drawn at. Another size lays the game out anew
    // for it (upright when taller than wide), keeping the question, the
    // focus and the session; with a page attached the canvas takes the size.
    void set_drawing_size(ScreenSize size);

    // The browser page, from now on for the game's lifetime (the browser
    // build, and tests of it natively against a fake page): the page shows
    // the texts, the canvas none of them.
    PagePresenter& attach_page();
    // The browser build's presentation without the page's words: the page
    // shows the texts, the toast is shorter, R opens no records.
    void set_page_build(bool on);

    relko::SessionLogger& session_log() { return recorder_.logger(); }
    // Another log from now on (the browser's stored folder, a test's folder).
    void use_session_log(std::unique_ptr<relko::SessionLogger> logger) {
        recorder_.use(std::move(logger));
    }

    // The players on the device kept in files at `place` (the first
    // player's log is the log there; the others' folders beside it): the
    // sessions earlier runs left open become their rows first, each in its
    // player's log; then the game opens on the chooser when more than one
    // plays here. Returns how many rows were recovered.
    std::size_t play_with_players(relko::SessionLogPlace place);
    // The same with the players kept elsewhere (the browser's page), whose
    // logs have no file: `log_name` names each player's log for the page's
    // records view.
    using LogName = std::function<std::string(PlayerId)>;
    std::size_t play_with_players(std::unique_ptr<RosterStore> store, LogName log_name = {});
    // Nothing before play_with_players() with a place.
    PlayerFiles* players() { return player_files_; }
    // The voice that reads aloud: the platform's, made at the first order
    // (nothing is connected before), or this one (a test's).
    void use_speech(std::unique_ptr<Speech> speech) { speech_.use(std::move(speech)); }

    // Where the player's settings are kept from now on ("늘 읽어 주기"), read
    // now; `player` as for ChoiceGame::use_settings. Without one (tests),
    // nothing is read or kept.
    void use_settings(std::unique_ptr<SettingsStore> store, std::string player = "") {
        settings_ = std::move(store);
        app_.use_settings(*settings_, std::move(player));
    }
    // Another player's settings from now on, from the same store.
    void use_settings_of(std::string player) {
        if (settings_) {
            app_.use_settings(*settings_, std::move(player));
        }
    }

    // What the last frame showed (made by draw()).
    const Scene& scene() const { return app_.scene(); }

    // Where the frame is painted: the window's own surface when the window
    // has the layout's size, else a surface of the layout's size shown
    // scaled in it.
    SDL_Surface* frame_surface();
    GameWindow& window() { return window_; }
    ScenePainter& painter() { return painter_; }
    FontShelf& fonts() { return fonts_; }
    SceneMeasures& measures() { return measures_; }

  private:
    // InputEdge::Host and CommandSink.
    bool apply(const Command& command) override { return app_.apply(command); }
    void window_resized() override;
    const std::vector<relko::Rect>& options() const override { return app_.view().layout.options; }
    const std::vector<SceneButton>& buttons() const override { return app_.scene().buttons; }
    std::optional<Command> button_at(int x, int y) const override { return app_.button_at(x, y); }
    std::optional<std::pair<int, int>> press_point(const SDL_Event& event) const override;
    void use_drawing_size(ScreenSize size) override { set_drawing_size(size); }
    void use_touch_pointer(bool touch) override { app_.set_touch_pointer(touch); }
    void pointer_used(bool touch) override { app_.set_touch_pointer(touch); }
    bool give_name(std::string_view name) override { return app_.give_name(name); }
    bool takes_text() const override { return app_.view().state == PlayState::NameField; }
    void text_typed(std::string_view text) override { app_.type_text(text); }
    void text_composing(std::string_view text) override { app_.compose_text(text); }
    // The system's text input (and its input method) on while a name is
    // typed on the desktop, its candidates shown by the field.
    void follow_text_input();

    // A desktop window of another size than the start-up one gets the
    // layout of its shape, drawn to fit it.
    void follow_window_size(int width, int height);
    // The drawing size follows the desktop window's, not the page's viewport.
    bool follows_window() const { return !page_ && !page_build_; }

    SessionLogRecorder recorder_;
    std::unique_ptr<RosterStore> players_;
    PlayerFiles* player_files_ = nullptr;  // players_, when kept in files
    LogName log_name_;
    LogRecordsReader records_reader_{recorder_};
    std::unique_ptr<SettingsStore> settings_;  // before the game, which uses it
    ChoiceGame app_;
    GameWindow window_;
    FontShelf fonts_;
    SdlMeasures measures_{fonts_};
    ScenePainter painter_{fonts_};
    InputEdge edge_{*this};
    FrameClock clock_;
    std::unique_ptr<PagePresenter> page_;
    SpeechRelay speech_;
    ScreenSize landscape_;
    bool page_build_;
    bool text_input_on_ = false;
    // The recorder's log the page was last told of.
    // What the page was last told of who plays: anew when the log, the
    // number of players or the name changes.
    struct PlayersShown {
        std::size_t logs_used = 0;
        int count = 0;
        std::string name;
        friend bool operator==(const PlayersShown&, const PlayersShown&) = default;
    };
    std::optional<PlayersShown> players_shown_to_page_;
    // Every player's name and log for the page's "모두 보기", once there
    // are two.
    std::vector<PagePlayerLog> everyone_for_page();
};

}  // namespace boramnip

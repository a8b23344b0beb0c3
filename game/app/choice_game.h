// The family's four-choice game with no media library behind it: it takes
// the player's commands, keeps the session through the play core and its
// recorder, and gives each frame's scene. Input, pixels and the page are at
// the edges (game/sdl, game/page), which talk to it through commands and
// the scene only.
#pragma once

#include "app/reading_aloud.h"
#include "app/records_reader.h"
#include "app/session_log_recorder.h"
#include "content/language.h"
#include "content/level_source.h"
#include "content/player_settings.h"
#include "content/roster_store.h"
#include "core/command.h"
#include "core/layout.h"
#include "core/play_core.h"
#include "core/session_recorder.h"
#include "frame/scene.h"

#include <memory>
#include <string>

namespace boramnip {

class ChoiceGame {
  public:
    // `columns`: options per row. The recorder and the records' reader
    // outlive the game.
    ChoiceGame(std::unique_ptr<LevelSource> levels, SessionRecorder& recorder,
               RecordsReader& records, Layout layout, int columns);
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    // Carries out the command if the current state takes it; true when it
    // did. Opening the records reads them through the port, then and only
    // then.
    bool apply(const Command& command);
    // One frame's time: the toast counts down, and its end moves on.
    void tick();

    // Several players on the device from now on, kept by `store`, each
    // with their own log through `log` (the recorder the game was made
    // with; both outlive the game). First the sessions earlier runs left
    // open become their rows, each in its own player's log. Returns how
    // many.
    std::size_t use_players(RosterStore& store, SessionLogRecorder& log);
    // Text for the name field: typed (the input method's finished text), or
    // still being composed (shown only). False outside the name field.
    bool type_text(std::string_view text);
    bool compose_text(std::string_view text);
    // The page's field: the whole name, taken at once.
    bool give_name(std::string_view name);

    // What the session shows; read-only.
    const PlayView& view() const { return core_.view(); }
    const LanguageManager& texts() const { return language_; }

    // Where things go and how large the type is. Another screen size or
    // shape lays the question on screen out anew, keeping the state, the
    // focus and the session.
    const Layout& layout() const { return core_.layout(); }
    void set_layout(const Layout& layout) { core_.set_layout(layout); }

    // The browser build: the page shows the texts and dialogs (the canvas
    // none), and its toast is shorter.
    void show_texts_on_page(bool on);

    // The player points by touch: the options' key focus ring, which would
    // read as an answer chosen for them, shows only once a key is used.
    void set_touch_pointer(bool touch) { touch_pointer_ = touch; }

    // The frame's scene, made with the measures of the fonts and pictures
    // it is painted with, in the room of the last one.
    const Scene& build_scene(SceneMeasures& measures);
    // The scene the last frame was made with.
    const Scene& scene() const { return scenes_.scene(); }
    // The command of the last scene's button at that point, if one is there.
    std::optional<Command> button_at(int x, int y) const;

    // Reading aloud: the next order for the voice (once), and what the
    // voice said of itself (no voice here: the button says so).
    std::optional<ReadingOrder> take_speech_order() { return reading_.take_order(); }
    void note_speech_unavailable(bool unavailable) { reading_.note_unavailable(unavailable); }
    // "늘 읽어 주기": each new question read by itself.
    bool reads_every_question() const { return reading_.always(); }
    // Switches it, and keeps it through the settings' store if there is one.
    void read_every_question(bool on);

    // The player's settings from now on kept in `store` (which outlives the
    // game) under `player` ("" the first player's; with players, the key of
    // the one playing, followed as another is chosen): read from it now and
    // written at every change. Called again for another player, it reads
    // theirs.
    void use_settings(SettingsStore& store, std::string player);

  private:
    bool open_records();
    // The menu's switch pressed, by its button, a key or the page's word.
    bool switch_always_read();
    // The log follows the player the core plays as.
    void follow_player();

    LanguageManager language_;
    PlayCore core_;
    RecordsReader& records_reader_;
    RosterStore* players_ = nullptr;
    SessionLogRecorder* player_log_ = nullptr;
    RecordsShown records_;  // read each time the records screen opens
    void read_records();
    TextsShown texts_ = TextsShown::OnCanvas;
    bool touch_pointer_ = false;
    bool keys_used_ = false;  // an arrow, Space or Return was pressed
    SceneBuilder scenes_;
    ReadingAloud reading_;
    SettingsStore* settings_ = nullptr;
    std::string settings_player_;
};

}  // namespace boramnip

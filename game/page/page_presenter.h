// The page presenter of the browser build: every frame ends by handing the
// hosting page its state as JSON (the screen's texts from the frame's
// scene), and the page's button presses come back as action words, which
// become the game's commands. It knows the scene and the page, and hands
// its words to a command sink: no SDL, no game object.
#pragma once

#include "core/command.h"
#include "frame/content_block.h"
#include "frame/page_notes.h"
#include "frame/scene.h"
#include "frame/screen_texts.h"
#include "shared/json_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// The JSON writer is the family's; the presenter and its tests use it by name.
using relko::append_json_string;
using relko::json_strings;
using relko::json_text;
using relko::JsonArray;
using relko::JsonObject;
using relko::JsonValue;

class BrowserPage;

// The state handed to the page, members in the order they are sent.
struct Payload {
    bool menuVisible = false;
    bool hudVisible = false;
    bool modalVisible = false;
    bool blockPointer = false;
    Lines leftLines;
    Lines rightLines;
    std::string centerLine;
    std::vector<ContentBlock> contentBlocks;
    std::string toastText;
    ModalRecord modal;     // all empty when no dialog shows
    std::string menuNote;  // the menu's line on today, after a level was left
};

JsonValue payload_json(const Payload& payload);

// The page's state for a frame: its texts and text boxes from the scene,
// the dialog worded for the page's pointer.
Payload payload_for(const Scene& scene, PagePointer pointer = PagePointer::Mouse);

// The settings the page's menu shows (setSettings): {"alwaysRead": ...}.
std::string settings_json(const Scene& scene);

// The command a word of the page stands for: "start", "next", "menu",
// "guide", and "answer:0" to "answer:9" for the option of that index.
std::optional<Command> page_command(std::string_view text);

// Where the page presenter hands what the page asks for.
// A player as the page's records list them: their name and their log in
// the page's storage.
struct PagePlayerLog {
    std::string name;
    std::string log;
};

class CommandSink {
  public:
    virtual ~CommandSink() = default;
    // The command of a word the player pressed; true when the game took it.
    virtual bool apply(const Command& command) = 0;
    // The size the page's viewport asks the frame to be drawn at.
    virtual void use_drawing_size(ScreenSize size) = 0;
    // Whether the player points by touch, as the page reports it.
    virtual void use_touch_pointer(bool touch) = 0;
    // The name the page's field gave ("name:..."); true when the game took it.
    virtual bool give_name(std::string_view name) {
        (void)name;
        return false;
    }
};

// The only code that calls the page's game interface. It keeps no
// reference to the page: the object is looked up afresh on every call, and
// a missing or failing page is passed over quietly.
class PagePresenter {
  public:
    // `landscape`: the design size the game started with.
    explicit PagePresenter(ScreenSize landscape) : landscape_(landscape) {}

    // Before each update: the game laid out for the page's viewport (a
    // turned phone at once, keeping the question, the focus and the
    // session), then the page's next word carried out, after which the
    // canvas gets the keyboard focus back.
    void before_update(CommandSink& game);
    // After each draw: the guide's text the first time the page is there,
    // the frame's state and what the board holds, each when its text changed.
    void after_draw(const Scene& scene);

    // Whose log the game writes now: their name (empty while the device has
    // one player) and the log's file, for the page's records view.
    // `roster`: the game keeps players at all (else the page offers none).
    // `everyone`: every player's name and log once there are two or more.
    void set_player(std::string player, std::string log_file, bool roster,
                    std::vector<PagePlayerLog> everyone = {}) {
        player_ = std::move(player);
        log_file_ = std::move(log_file);
        roster_ = roster;
        everyone_ = std::move(everyone);
    }

    // The players' screens for the page (setPlayers), as JSON text.
    static std::string players_json(const std::optional<PlayersScene>& players,
                                    const std::string& player = {},
                                    const std::string& log_file = {}, bool roster = false,
                                    const std::vector<PagePlayerLog>& everyone = {});

  private:
    // The page while its game interface is present, else nullptr.
    BrowserPage* page() const;
    void focus_canvas();
    std::optional<std::string> next_word();
    void send_state(const Payload& payload);
    void send_board(const std::string& board);
    void send_players(const std::string& players);
    void send_guide_once();
    void send_settings(const Scene& scene);

    ScreenSize landscape_;
    // The last texts offered to the page, taken or not.
    std::optional<std::string> sent_state_;
    std::optional<std::string> sent_board_;
    std::optional<std::string> sent_players_;
    std::string player_;
    std::string log_file_;
    bool roster_ = false;
    std::vector<PagePlayerLog> everyone_;
    bool guide_sent_ = false;
    std::optional<bool> sent_reads_every_question_;
    // How the player points, as the page last reported it.
    PagePointer pointer_ = PagePointer::Mouse;
};

}  // namespace boramnip

// What crosses between the browser build and its hosting page, declared once:
// the page's three objects and their methods, the words the page's buttons
// send, and the members of every value handed over (the state, its text
// boxes, the board, the guide, the canvas metrics) in the order they are
// written. The JSON writers and the glue to
// the page use these names; the page's script reads the same declarations
// from web/page/protocol.js, which page_protocol_test keeps equal to this
// file.
#pragma once

#include <array>
#include <string_view>

namespace boramnip::page_protocol {

// What a member holds, as the page checks it.
enum class Kind {
    Boolean,
    Number,
    Text,
    Texts,    // an array of strings
    Objects,  // an array of objects
};

struct Member {
    std::string_view name;
    Kind kind;
};

// The page object the game calls, and the one the page keeps the canvas's
// place in; both members of `window`.
inline constexpr std::string_view GAME_UI = "__relkoGameUi";
inline constexpr std::string_view CANVAS_METRICS = "__relkoCanvasMetrics";

// The page's voice (web/speech.js), a member of `window` when the page has it.
inline constexpr std::string_view SPEECH = "__relkoSpeech";

// The methods of SPEECH: read the lines (one sentence a line), stop, and the
// state ("idle", "starting", "speaking", "unavailable").
namespace speech_method {
inline constexpr std::string_view speak = "speak";
inline constexpr std::string_view stop = "stop";
inline constexpr std::string_view status = "status";
inline constexpr std::array all{speak, stop, status};
}  // namespace speech_method

// The methods of GAME_UI. Each takes one JSON text or nothing.
namespace method {
inline constexpr std::string_view focusCanvas = "focusCanvas";
inline constexpr std::string_view consumeAction = "consumeAction";
inline constexpr std::string_view setState = "setState";
inline constexpr std::string_view setGuide = "setGuide";
inline constexpr std::string_view setBoard = "setBoard";
inline constexpr std::string_view setPlayers = "setPlayers";
inline constexpr std::string_view setSettings = "setSettings";
inline constexpr std::array all{focusCanvas, consumeAction, setState,   setGuide,
                                setBoard,    setPlayers,    setSettings};
}  // namespace method

// The page's store of the session log, a member of `window` too, and its
// methods. Each takes one JSON text or nothing and answers with a text.
inline constexpr std::string_view SESSION_LOG = "__relkoSessionLog";
namespace log_method {
inline constexpr std::string_view open = "open";
inline constexpr std::string_view newSession = "newSession";
inline constexpr std::string_view putJournal = "putJournal";
inline constexpr std::string_view putRow = "putRow";
inline constexpr std::string_view recover = "recover";
inline constexpr std::string_view earlierLogDir = "earlierLogDir";
inline constexpr std::string_view carryOver = "carryOver";
inline constexpr std::array all{open,    newSession,    putJournal, putRow,
                                recover, earlierLogDir, carryOver};
}  // namespace log_method

// The page's store of the players' settings (web/page/settings-storage.js),
// a member of `window` too: get takes a player's key ("" the first
// player's) and answers with the text kept under it, or nothing; put takes
// one JSON text, {"player": key, "text": text}, and answers "" when kept,
// else why not.
inline constexpr std::string_view SETTINGS_STORE = "__relkoSettings";
namespace settings_method {
inline constexpr std::string_view get = "get";
inline constexpr std::string_view put = "put";
inline constexpr std::array all{get, put};
}  // namespace settings_method

// The settings the page's menu shows (setSettings, sent when they change):
// "늘 읽어 주기" on or off.
namespace settings {
inline constexpr Member alwaysRead{"alwaysRead", Kind::Boolean};
inline constexpr std::array all{alwaysRead};
}  // namespace settings

// The words consumeAction hands over, one per press of the page's buttons.
namespace word {
inline constexpr std::string_view start = "start";
inline constexpr std::string_view next = "next";
inline constexpr std::string_view menu = "menu";
inline constexpr std::string_view guide = "guide";
// The play screen's and a level end's own buttons: one more step of help,
// the level again, a rest, the place a rest kept, the screen read aloud and
// the setting that reads each new question by itself.
inline constexpr std::string_view help = "help";
inline constexpr std::string_view repeat = "repeat";
inline constexpr std::string_view rest = "rest";
inline constexpr std::string_view resume = "resume";
inline constexpr std::string_view read = "read";
inline constexpr std::string_view alwaysRead = "alwaysRead";
// The quit question's "계속하기".
inline constexpr std::string_view keep_playing = "continue";
// The page menu's "사람 바꾸기": the chooser.
inline constexpr std::string_view players = "players";
inline constexpr std::array all{start, next,   menu, guide,      help,         repeat,
                                rest,  resume, read, alwaysRead, keep_playing, players};
// Followed by one digit: the option of that index.
inline constexpr std::string_view answer = "answer:";
// Followed by a button's index (setPlayers): that button pressed.
inline constexpr std::string_view choose = "choose:";
// Followed by the name field's text, as typed: the name given.
inline constexpr std::string_view name = "name:";
}  // namespace word

// The state (setState), twenty members.
namespace state {
inline constexpr Member menuVisible{"menuVisible", Kind::Boolean};
inline constexpr Member hudVisible{"hudVisible", Kind::Boolean};
inline constexpr Member modalVisible{"modalVisible", Kind::Boolean};
inline constexpr Member blockPointer{"blockPointer", Kind::Boolean};
inline constexpr Member leftLines{"leftLines", Kind::Texts};
inline constexpr Member rightLines{"rightLines", Kind::Texts};
inline constexpr Member centerLine{"centerLine", Kind::Text};
inline constexpr Member contentBlocks{"contentBlocks", Kind::Objects};
inline constexpr Member toastText{"toastText", Kind::Text};
inline constexpr Member modalKicker{"modalKicker", Kind::Text};
inline constexpr Member modalTitle{"modalTitle", Kind::Text};
inline constexpr Member modalBody{"modalBody", Kind::Text};
inline constexpr Member modalLines{"modalLines", Kind::Texts};
inline constexpr Member primaryAction{"primaryAction", Kind::Text};
inline constexpr Member primaryLabel{"primaryLabel", Kind::Text};
inline constexpr Member secondaryAction{"secondaryAction", Kind::Text};
inline constexpr Member secondaryLabel{"secondaryLabel", Kind::Text};
// A dialog's third button, under the two ("" for none).
inline constexpr Member thirdAction{"thirdAction", Kind::Text};
inline constexpr Member thirdLabel{"thirdLabel", Kind::Text};
// The menu's line on what was done today, after a level was left ("" for none).
inline constexpr Member menuNote{"menuNote", Kind::Text};
inline constexpr std::array all{menuVisible,    hudVisible,    modalVisible, blockPointer,
                                leftLines,      rightLines,    centerLine,   contentBlocks,
                                toastText,      modalKicker,   modalTitle,   modalBody,
                                modalLines,     primaryAction, primaryLabel, secondaryAction,
                                secondaryLabel, thirdAction,   thirdLabel,   menuNote};
}  // namespace state

// One text box of contentBlocks: its rectangle in the canvas's pixels, its
// text, then its style.
namespace block {
inline constexpr Member x{"x", Kind::Number};
inline constexpr Member y{"y", Kind::Number};
inline constexpr Member w{"w", Kind::Number};
inline constexpr Member h{"h", Kind::Number};
inline constexpr Member text{"text", Kind::Text};
inline constexpr Member fontSize{"fontSize", Kind::Number};
inline constexpr Member fontWeight{"fontWeight", Kind::Number};
inline constexpr Member color{"color", Kind::Text};
inline constexpr Member paddingX{"paddingX", Kind::Number};
inline constexpr Member paddingY{"paddingY", Kind::Number};
inline constexpr Member lineHeight{"lineHeight", Kind::Number};
inline constexpr std::array all{x,          y,     w,        h,        text,      fontSize,
                                fontWeight, color, paddingX, paddingY, lineHeight};
}  // namespace block

// What the board holds (setBoard).
namespace board {
inline constexpr Member pieces{"pieces", Kind::Text};
inline constexpr Member prompt{"prompt", Kind::Text};
inline constexpr Member options{"options", Kind::Objects};
inline constexpr Member focus{"focus", Kind::Number};
inline constexpr Member answering{"answering", Kind::Boolean};
inline constexpr Member buttons{"buttons", Kind::Objects};
inline constexpr std::array all{pieces, prompt, options, focus, answering, buttons};
}  // namespace board

// One of the board's options: its rectangle and text, and how it is marked
// while the count shows: "right", "chosen" or "" (the words of the mark,
// for a screen reader, in `tag`).
namespace option {
inline constexpr Member x{"x", Kind::Number};
inline constexpr Member y{"y", Kind::Number};
inline constexpr Member w{"w", Kind::Number};
inline constexpr Member h{"h", Kind::Number};
inline constexpr Member text{"text", Kind::Text};
inline constexpr Member mark{"mark", Kind::Text};
inline constexpr Member tag{"tag", Kind::Text};
inline constexpr std::array all{x, y, w, h, text, mark, tag};
}  // namespace option

// The marks an option can have.
namespace mark {
inline constexpr std::string_view right = "right";
inline constexpr std::string_view chosen = "chosen";
inline constexpr std::array all{right, chosen};
}  // namespace mark

// One of the board's buttons besides the options ("다음", "도움", "읽어
// 주기"): its rectangle, its name, the word it sends, and whether it is the
// one the screen waits for.
namespace button {
inline constexpr Member x{"x", Kind::Number};
inline constexpr Member y{"y", Kind::Number};
inline constexpr Member w{"w", Kind::Number};
inline constexpr Member h{"h", Kind::Number};
inline constexpr Member text{"text", Kind::Text};
inline constexpr Member word{"word", Kind::Text};
inline constexpr Member primary{"primary", Kind::Boolean};
inline constexpr Member fontSize{"fontSize", Kind::Number};
inline constexpr std::array all{x, y, w, h, text, word, primary, fontSize};
}  // namespace button

// Who plays (setPlayers): the chooser, the name field or the menu's
// choices, or an object whose `shown` is false.
namespace players {
inline constexpr Member shown{"shown", Kind::Boolean};
inline constexpr Member title{"title", Kind::Text};
inline constexpr Member buttons{"buttons", Kind::Objects};
inline constexpr Member focus{"focus", Kind::Number};
inline constexpr Member field{"field", Kind::Boolean};
inline constexpr Member typed{"typed", Kind::Text};
inline constexpr Member message{"message", Kind::Text};
inline constexpr Member pageLine{"pageLine", Kind::Text};
inline constexpr Member menu{"menu", Kind::Boolean};
// The menu offers its plain start ("시작하기") beside these: not while it
// offers to go on, whose "처음부터" takes its place.
inline constexpr Member start{"start", Kind::Boolean};
// Whose records the page's records view shows (the name once the device has
// more than one player), and their log in the page's file system.
inline constexpr Member player{"player", Kind::Text};
inline constexpr Member log{"log", Kind::Text};
// The game keeps players on this device: the menu's "사람 바꾸기" shows.
inline constexpr Member roster{"roster", Kind::Boolean};
// Every player's name and log once the device has more than one, for the
// records' "모두 보기"; empty before.
inline constexpr Member everyone{"everyone", Kind::Objects};
inline constexpr std::array all{shown,    title, buttons, focus,  field, typed,  message,
                                pageLine, menu,  start,   player, log,   roster, everyone};
}  // namespace players

// One player of "everyone": their name and their log in the page's storage.
namespace player_log {
inline constexpr Member name{"name", Kind::Text};
inline constexpr Member log{"log", Kind::Text};
inline constexpr std::array all{name, log};
}  // namespace player_log

// One button of the players' screens: its label, its colour, its index.
namespace player_button {
inline constexpr Member label{"label", Kind::Text};
inline constexpr Member color{"color", Kind::Text};
inline constexpr Member index{"index", Kind::Number};
// "새로 오신 분": a row of its own below the players.
inline constexpr Member wide{"wide", Kind::Boolean};
inline constexpr std::array all{label, color, index, wide};
}  // namespace player_button

// The guide's text (setGuide) is an array of [kind, text] pairs, the kind
// one of these.
namespace guide {
inline constexpr std::string_view heading = "heading";
inline constexpr std::string_view line = "line";
inline constexpr std::string_view paragraph_break = "break";
inline constexpr std::array all{heading, line, paragraph_break};
}  // namespace guide

// The members of CANVAS_METRICS, all numbers: the canvas's rectangle and the
// last pointer position in client coordinates, the viewport's size, and
// touchPointer, 1 when the player points by touch (a coarse pointer, or a
// touch seen), else 0.
namespace metrics {
inline constexpr std::string_view left = "left";
inline constexpr std::string_view top = "top";
inline constexpr std::string_view width = "width";
inline constexpr std::string_view height = "height";
inline constexpr std::string_view clientX = "clientX";
inline constexpr std::string_view clientY = "clientY";
inline constexpr std::string_view viewportWidth = "viewportWidth";
inline constexpr std::string_view viewportHeight = "viewportHeight";
inline constexpr std::string_view touchPointer = "touchPointer";
inline constexpr std::array all{left,    top,           width,          height,      clientX,
                                clientY, viewportWidth, viewportHeight, touchPointer};
}  // namespace metrics

}  // namespace boramnip::page_protocol

// One frame as a plain value: what every screen shows, where, and at which
// type size, made by one builder from the play core's view, the layout and
// the text catalogue. Its canvas is what the SDL painter paints (a frame
// whose canvas equals the one on screen is not painted); the page presenter
// sends the rest to the page.
#pragma once

#include "content/language.h"
#include "core/command.h"
#include "core/layout.h"
#include "core/play_core.h"
#include "frame/board_text.h"
#include "frame/canvas.h"
#include "frame/chooser_scene.h"
#include "frame/content_block.h"
#include "frame/page_notes.h"
#include "frame/screen_buttons.h"
#include "frame/screen_texts.h"
#include "records/records_screen.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace boramnip {

// What the scene needs measured and cannot know without fonts and
// pictures: the presenter that draws answers, from the same fonts and
// pictures it draws with.
class SceneMeasures {
  public:
    virtual ~SceneMeasures() = default;
    // How many lines the text wraps into at that type size and width.
    virtual int wrapped_lines(const std::string& text, int size, int width) = 0;
    // The same lines, written into `lines`.
    virtual void wrap(std::string_view text, int size, int width,
                      std::vector<std::string>& lines) = 0;
    // The width of the text at that type size, and the height of every line
    // of it.
    virtual int text_width(std::string_view text, int size) = 0;
    virtual int text_height(int size) = 0;
    // The distance from one line to the next at that type size.
    virtual int line_skip(int size) = 0;
    // The size the picture shows at when fitted into a square of `fit`, or
    // none when it cannot be shown.
    virtual std::optional<ScreenSize> picture_size(const std::string& name, int fit) = 0;
};

// Who shows the texts: the canvas (the desktop), or the page over the
// canvas (the browser build), whose canvas then shows the board, its panels
// and pictures and the focus, and no text, header, toast or veil.
enum class TextsShown { OnCanvas, OnPage };

// A filled panel with a rounded outline.
struct PanelPlace {
    relko::Rect rect;
    relko::Color fill;
    int radius = 0;
    int border = 0;
    relko::Color border_color = COLORS.PANEL_BORDER;
    friend bool operator==(const PanelPlace&, const PanelPlace&) = default;
};

// A text wrapped and centred in its box. The page shows it over the canvas
// unless only the canvas does (a picture's stand-in text).
struct TextBox {
    relko::Rect rect;
    std::string text;
    int size = 0;
    int weight = 800;
    bool on_page = true;
    friend bool operator==(const TextBox&, const TextBox&) = default;
};

using BoardItem = std::variant<PanelPlace, PicturePlace, TextBox>;

// How an option is marked while the count is shown: the player's choice
// calmly, the right one as right.
enum class OptionMark { None, Chosen, Right };

// One option: a button with its text, or a framed picture.
struct OptionPlace {
    relko::Rect rect;
    std::string text;
    std::optional<PicturePlace> picture;  // set for a picture option
    bool framed = false;                  // a picture option's frame, with no text
    OptionMark mark = OptionMark::None;
    // A short tag on the option's top edge ("맞는 답", or what a make-amount
    // option comes to while help counts it); empty for none.
    std::string tag;
    relko::Rect tag_rect;
    // A make-amount option's words: never broken inside a piece.
    bool piece_words = false;
    // Where its words go: the whole option, or over its pieces' pictures.
    relko::Rect label_rect;
    // Their type size where it is not the layout's medium (words moved
    // under a tag with too little room for them), else 0.
    int label_size = 0;
    // A make-amount option on the upright and short wide layouts also
    // shows its pieces as small pictures, in a row under its words,
    // largest first.
    std::vector<PicturePlace> pieces;
    friend bool operator==(const OptionPlace&, const OptionPlace&) = default;
};

// A button of the play screen besides the options ("다음", "도움",
// "읽어 주기"): what it says and the command a press on it gives.
struct ButtonPlace {
    relko::Rect rect;
    std::string text;
    Command::Kind command = Command::Kind::Next;
    bool primary = false;  // the one the screen waits for, drawn stronger
    friend bool operator==(const ButtonPlace&, const ButtonPlace&) = default;
};

// The play and study screens: header, board and what lies on it in drawing
// order, options and the focus.
struct BoardScene {
    Header header;
    relko::Rect board;
    bool study_screen = false;  // a study screen before the level's first question
    std::vector<BoardItem> items;
    std::vector<OptionPlace> options;
    std::vector<ButtonPlace> buttons;
    int focus = -1;  // the option with the focus frame, -1 for none
    friend bool operator==(const BoardScene&, const BoardScene&) = default;
};

struct Scene {
    PlayState state = PlayState::Menu;
    Layout layout;
    Canvas canvas;                    // what the canvas shows
    std::optional<BoardScene> board;  // while playing or showing an answer
    std::string toast;                // the answer's toast while it shows
    bool toast_correct = false;
    Lines summary;                      // the end screens' score lines
    Lines guide;                        // the guide's lines
    int guide_scroll = 0;               // the guide's first line shown
    int everyone_page = -1;             // the records' table of every player, or -1
    Lines saved_elsewhere;              // the note after rows went to another folder
    std::string farewell;               // the menu's line on today, after a level was left
    std::optional<ModalRecord> dialog;  // the page's dialog
    // A level's end: what it offers, its choice buttons (the desktop's), the
    // one with the focus, its sentence, and the level a rest would keep.
    LevelEnd level_end;
    std::vector<ButtonPlace> choices;
    int choice_focus = -1;
    std::string level_end_line;
    int next_level = 0;
    BoardText board_text;  // what the board holds, for the page only
    // The buttons the canvas shows (the desktop's menu and end screens) and
    // the one framed for the keys, -1 for none.
    std::vector<SceneButton> buttons;
    int button_focus = -1;
    // The chooser, the name field, or the menu's choices.
    std::optional<PlayersScene> players;
    bool reads_every_question = false;  // "늘 읽어 주기", as the menu shows it
    friend bool operator==(const Scene&, const Scene&) = default;
};

// Makes each frame's scene in the room the last one left, so that a frame
// like the last allocates nothing (the game makes one every frame; the
// painter then compares its canvas with the one on screen).
class SceneBuilder {
  public:
    // `records`: what the records screen shows while it is up.
    const Scene& build(const PlayView& view, const Layout& layout, const LanguageManager& lang,
                       SceneMeasures& measures, const RecordsShown& records, TextsShown texts);
    const Scene& scene() const { return scene_; }
    // Whether the options' focus frame shows (not for a touch player who
    // has used no key).
    void show_focus(bool shown) { focus_shown_ = shown; }
    // What the "읽어 주기" button says instead of its name (the voice's
    // message where none exists), or "" for its name.
    void set_reading_note(std::string_view note) { reading_note_.assign(note); }
    // "늘 읽어 주기" on or off, for the menu's button.
    void set_reads_every_question(bool on) { scene_.reads_every_question = on; }

  private:
    void build_canvas(const PlayView& view, const LanguageManager& lang, SceneMeasures& measures,
                      const RecordsShown& records, TextsShown texts);
    void build_board(const PlayView& view, const Layout& layout, const LanguageManager& lang,
                     SceneMeasures& measures);
    void add_picture_rows(const Layout& layout, const relko::Rect& area,
                          const std::vector<std::string>& names, SceneMeasures& measures);
    void add_study_screen(const PlayView& view, const Layout& layout, const LanguageManager& lang,
                          SceneMeasures& measures);
    void add_study_panel(const Trial& trial, const Layout& layout, const LanguageManager& lang);
    void add_options(const PlayView& view, const Trial* trial, SceneMeasures& measures);
    relko::Rect add_make_intro(const Layout& layout, const relko::Rect& prompt,
                               const LanguageManager& lang, SceneMeasures& measures);
    // The teaching's parts of the board (scene_teaching.cpp): where the
    // money goes once the buttons have their strip, the count after a wrong
    // answer or as far as help went, the options' marks and the buttons.
    relko::Rect money_area(const PlayView& view, const Layout& layout) const;
    bool add_count(const PlayView& view, const Trial& trial, const Layout& layout,
                   const LanguageManager& lang, SceneMeasures& measures);
    void mark_options(const PlayView& view, const Trial& trial, const Layout& layout,
                      const LanguageManager& lang, SceneMeasures& measures);
    void add_buttons(const PlayView& view, const Layout& layout, const LanguageManager& lang);
    // While a question waits, the count a wrong answer would show is laid
    // out ahead (for each wrong option where the count names the choice),
    // so that the answer's frame only reads it back.
    void prepare_counts(const PlayView& view, const Trial& trial, const Layout& layout,
                        const LanguageManager& lang, SceneMeasures& measures);
    // Keeps the count add_count laid out from `first_item` on (count_ahead.cpp).
    void remember_count(const std::vector<std::string>& lines, const MoneyCount& count,
                        const relko::Rect& area, const Layout& layout,
                        const PlayLayout& play_layout, std::size_t first_item);
    template <class Item>
    Item& next_item();

    Scene scene_;
    bool focus_shown_ = true;
    std::string reading_note_;
    std::size_t items_ = 0;  // the board's items made so far this frame
    // Room kept from frame to frame for the board's pictures.
    std::vector<double> aspects_;
    std::vector<PictureRow> rows_;
    struct Shown {
        const std::string* name;
        ScreenSize size;
    };
    std::vector<Shown> shown_;
    // The question text's fitted size, kept while its text and box stay.
    struct Fitted {
        std::string text;
        relko::Rect rect;
        FontSizes fonts;
        int size = 0;
    };
    std::optional<Fitted> fitted_;
    // What the end screens' and the guide's texts were last made from.
    struct EndTexts {
        PlayState state = PlayState::Menu;
        LevelSummary summary;
        LevelEnd level_end;
        int total_score = 0;
        int total_trials = 0;
        friend bool operator==(const EndTexts&, const EndTexts&) = default;
    };
    std::optional<EndTexts> end_texts_;
    // What the canvas was last made from: it is made again only when that
    // changes.
    struct CanvasSource {
        PlayState state = PlayState::Menu;
        Layout layout;
        TextsShown texts = TextsShown::OnCanvas;
        std::optional<BoardScene> board;
        std::string toast;
        bool toast_correct = false;
        int guide_scroll = 0;
        int everyone_page = -1;
        Lines summary;
        Lines saved_elsewhere;
        std::string farewell;
        RecordsShown records;
        std::vector<ButtonPlace> choices;
        int choice_focus = -1;
        std::vector<SceneButton> buttons;
        int button_focus = -1;
        std::optional<PlayersScene> players;
        bool focus_shown = true;
    };
    std::optional<CanvasSource> canvas_source_;
    // What the players' scene was last made from.
    struct PlayersSource {
        PlayState state = PlayState::Menu;
        int focus = 0;
        std::optional<int> kept_level;
        PlayersView players;
        PlayLayout layout;
        TextsShown texts = TextsShown::OnCanvas;
    };
    std::optional<PlayersSource> players_source_;
    // The counts laid out lately, each with what it was laid out from (its
    // lines, the room it had, the board's layout and the screen's); a few at
    // most, the oldest forgotten first. Whatever the count's layout reads
    // belongs here.
    struct LaidCount {
        std::vector<std::string> lines;
        std::vector<int> values;  // the groups' money, whose pictures show
        relko::Rect area;
        Layout layout;
        PlayLayout play_layout;
        std::vector<BoardItem> items;
    };
    std::vector<LaidCount> laid_counts_;
    // The question waiting, and how many frames it has shown so far: its
    // counts are laid out ahead once it has shown a few.
    struct Waiting {
        const Trial* trial = nullptr;
        Layout layout;
        PlayLayout play_layout;
    };
    Waiting waiting_;
    int waiting_frames_ = 0;
    // Room for the lines of wrapped texts, kept from frame to frame.
    std::vector<std::string> line_room_;
};

// The question text's type size for its box: the layout's medium size,
// smaller in steps of two until the wrapped text fits, never far below the
// small size.
int fitted_text_size(const Layout& layout, const relko::Rect& rect, const std::string& text,
                     SceneMeasures& measures);

// A make-amount option's label written into `label`: its pieces ("만원 2장,
// 천원 1장") on one line where they fit the option's width at that type
// size, else broken between pieces, never inside one (scene_teaching.cpp).
void write_pieces_label(std::string_view text, int size, int width, SceneMeasures& measures,
                        std::string& label);
// An option's label as the page shows it: lines broken between pieces as
// spaces, and each piece's own space one that does not break.
std::string page_label(std::string_view label);

// A make-amount option's pieces as small pictures in a row under its words
// (`size`: the words' type size), and the words' place over them; none
// where the option has no room for pictures at least kSmallestPiecePicture
// across (scene_teaching.cpp).
void lay_out_option_pieces(OptionPlace& option, const std::vector<int>& money, int size,
                           SceneMeasures& measures);
inline constexpr int kSmallestPiecePicture = 28;

// The options' marks and the board's buttons, from the scene's board into
// what the page is handed of it (scene_teaching.cpp).
void add_page_marks_and_buttons(Scene& scene);

// The text boxes the page shows over the canvas, in drawing order: the
// board's texts, then the options' labels.
std::vector<ContentBlock> page_text_boxes(const Scene& scene);

}  // namespace boramnip

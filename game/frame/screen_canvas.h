// Each screen's canvas: where its panels, texts and pictures go and how
// large its type is, from the layout, the screen's texts and the measures
// of the fonts and pictures the canvas is painted with. The one place of
// every screen's coordinates.
#pragma once

#include "content/language.h"
#include "core/layout.h"
#include "frame/canvas_writer.h"
#include "frame/screen_texts.h"
#include "records/records_screen.h"

#include <string>
#include <vector>

namespace boramnip {

class SceneMeasures;
struct BoardScene;

// What every screen's canvas is laid out with.
struct ScreenParts {
    const Layout& layout;
    const LanguageManager& texts;
    SceneMeasures& measures;
    std::vector<std::string>& room;  // for wrapped lines, kept from frame to frame
};

// The landscape guide's type size for `lines` lines on a screen that high:
// the small size, or a step or two smaller where all of them then show
// unscrolled; never below kSmallestGuideText (the guide then scrolls at the
// small size).
inline constexpr int kSmallestGuideText = 26;
int guide_text_size(SceneMeasures& measures, int small, int lines, int screen_height);

// The start menu's lines; `saved_elsewhere`: the note after rows went to
// another folder, on a panel across the middle.
// `farewell`: the kind line on what was done today, after a level was left
// ("" for none), in the subtitle's place.
// A line whose box is centred on (centre_x, centre_y).
void centred(CanvasWriter& out, const ScreenParts& parts, std::string_view text, int size,
             relko::Color color, int centre_x, int centre_y, bool on_panel = false);

void add_menu(CanvasWriter& out, const ScreenParts& parts, const Lines& saved_elsewhere,
              const std::string& farewell);

// The header bar and its lines, the board with what lies on it, the
// options and the focus frame; `texts`: the canvas shows the texts.
void add_board_screen(CanvasWriter& out, const ScreenParts& parts, const BoardScene& board,
                      bool texts);

// The answer's toast, in the colour of a right or a wrong answer.
void add_toast(CanvasWriter& out, const ScreenParts& parts, const std::string& toast, bool correct);

enum class EndScreen { LevelComplete, GameComplete };
// The veil over the screen, the end screen's title, its score lines and
// the hint to go on.
void add_end_screen(CanvasWriter& out, const ScreenParts& parts, EndScreen which,
                    const Lines& summary, bool hint = true);

struct ButtonPlace;
// A level's end: its sentence under the score, its two choices as buttons
// and the focus frame on the one Space takes.
void add_level_choices(CanvasWriter& out, const ScreenParts& parts, const std::string& sentence,
                       const std::vector<ButtonPlace>& choices, int focus);

// The guide's title, its lines from `scroll` lines down, and the way back.
void add_guide(CanvasWriter& out, const ScreenParts& parts, const Lines& guide, int scroll);

// The desktop's records screen: the title, the records' sentence, the chart
// of the last sessions, the latest session, where the report went, the way back;
// `with_everyone`: room kept for the "모두 보기" button and its key named.
void add_records(CanvasWriter& out, const ScreenParts& parts, const RecordsShown& records,
                 bool with_everyone = false);

// Lines that may hold a folder's path, on a soft panel `width` wide
// centred on (centre_x, centre_y).
void add_notice(CanvasWriter& out, const ScreenParts& parts, const Lines& lines, int width,
                int centre_x, int centre_y);

}  // namespace boramnip

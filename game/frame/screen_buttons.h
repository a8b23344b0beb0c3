// The buttons the game draws on its own screens (the desktop's menu and end
// screens), so that a mouse or touch-screen player reaches every choice the
// keys reach: each with its place, its words and the command a press on it
// gives. The page shows buttons of its own, so its canvas has none.
#pragma once

#include "content/language.h"
#include "core/command.h"
#include "core/layout.h"
#include "core/menu_choices.h"
#include "core/play_core.h"
#include "core/records_choices.h"
#include "frame/canvas_writer.h"

#include <string>
#include <vector>

namespace boramnip {

class SceneMeasures;

struct SceneButton {
    relko::Rect rect;
    std::string label;
    Command command;
    bool primary = false;  // the screen's main button: filled, larger type
    friend bool operator==(const SceneButton&, const SceneButton&) = default;
};

// Where the menu's texts stand (their centres; the upright subtitle is a
// block from its top): the title, the subtitle, and the greeting of who
// plays under it. The menu's buttons keep below the greeting's line.
struct MenuTextPlaces {
    int title_y;
    int subtitle_y;
    int greeting_y;
};
MenuTextPlaces menu_text_places(const Layout& layout);

// A menu choice's words on its button; the switch "늘 읽어 주기" says
// whether it is on.
std::string menu_choice_label(MenuChoice choice, const PlayView& view, const LanguageManager& lang,
                              bool reads_every_question = false);

// A records screen button's words: the page's own for the same buttons
// ("모두 보기", "이전", "다음", "돌아가기").
std::string records_choice_label(RecordsChoice choice);

// The buttons of the screen on view (the menu: its choices, start, guide and records first of all;
// the game's end: "메인으로"; a level's end has its choices' buttons of its own), written into
// `buttons`; none on the other screens.
void write_buttons(const PlayView& view, const Layout& layout, const LanguageManager& lang,
                   bool reads_every_question, std::vector<SceneButton>& buttons);

// The button the keys' focus is on, or -1.
int focused_button(const PlayView& view, const std::vector<SceneButton>& buttons);

// The buttons painted, the focused one framed.
void add_buttons(CanvasWriter& out, SceneMeasures& measures, std::vector<std::string>& room,
                 const Layout& layout, const std::vector<SceneButton>& buttons, int focus);

}  // namespace boramnip

// The texts a frame shows, made from the play core's view and the text
// catalogue by one set of functions that both presenters use: the SDL
// presenter paints them, the page presenter sends them to the page.
#pragma once

#include "content/language.h"
#include "core/play_core.h"
#include "frame/page_notes.h"

#include <optional>
#include <string>

namespace boramnip {

// The header bar of the play and study screens.
struct Header {
    Lines left;
    std::optional<std::string> center;
    std::optional<Lines> right;
    friend bool operator==(const Header&, const Header&) = default;
};

// The header while the board is up, else none.
std::optional<Header> header_for(const PlayView& view, const LanguageManager& lang);
// The same written into `header` (the board is up), reusing its room.
void write_header(const PlayView& view, const LanguageManager& lang, Header& header);
// The answer's toast while it shows, else "".
std::string toast_for(const PlayView& view, const LanguageManager& lang);
void write_toast(const PlayView& view, const LanguageManager& lang, std::string& toast);
// The guide's lines as the screen shows them, one per line of its text.
Lines guide_lines(const LanguageManager& lang);
// The score lines of the end screens.
Lines level_summary_lines(const LevelSummary& summary);
Lines total_score_lines(const PlayView& view);
// After a finish whose row went to another folder than the log's: the
// catalogue's note (never the folder: the README names it), else none.
Lines saved_elsewhere_lines(const PlayView& view, const LanguageManager& lang);
// The page's dialog for the end screens, the guide and the quit question,
// else none.
std::optional<ModalRecord> dialog_for(const PlayView& view);
// The same from a screen's state and its score lines (the scene's), worded
// for the page's pointer.
std::optional<ModalRecord> dialog_for(PlayState state, const Lines& summary, PagePointer pointer);

}  // namespace boramnip

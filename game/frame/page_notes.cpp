/*
 * Builds the page's dialog records from the fixed texts in PAGE_DIALOGS, and the guide's text as
 * typed entries. The pointer kind picks between two wordings of a body and changes nothing else.
 * guide_json wraps what guide_entries sorts out, so the rules for headings and paragraphs live in
 * one place.
 */
#include "frame/page_notes.h"

#include "content/language.h"
#include "content/page_protocol.h"
#include "shared/json_text.h"

#include <string_view>

namespace boramnip {

using relko::json_text;
using relko::JsonArray;
using relko::JsonObject;
using relko::JsonValue;
namespace word = page_protocol::word;
namespace guide_kind = page_protocol::guide;

namespace {

std::string text(std::string_view view) {
    return std::string(view);
}

}  // namespace

// The last level changes title, body and button label, but the action words stay the same, so the
// receiver of "next" has to know itself what follows.
ModalRecord level_complete_dialog(const Lines& lines, bool last, PagePointer pointer) {
    const PageDialogTexts& t = PAGE_DIALOGS;
    const bool touch = pointer == PagePointer::Touch;
    ModalRecord record;
    record.modalKicker = text(t.level_kicker);
    record.modalTitle = text(last ? t.last_level_title : t.level_title);
    if (last) {
        record.modalBody = text(touch ? t.last_level_body_touch : t.last_level_body);
    } else {
        record.modalBody = text(touch ? t.level_body_touch : t.level_body);
    }
    record.primaryLabel = text(last ? t.last_level_button : t.level_button);
    record.modalLines = lines;
    record.primaryAction = word::next;
    record.secondaryAction = word::menu;
    record.secondaryLabel = text(t.menu_button);
    return record;
}

ModalRecord game_complete_dialog(const Lines& lines) {
    const PageDialogTexts& t = PAGE_DIALOGS;
    // The values go by position, in the order ModalRecord declares its fields; a field inserted
    // there would shift the strings without an error. The third action keeps its empty default.
    return ModalRecord{text(t.game_kicker),
                       text(t.game_title),
                       text(t.game_body),
                       lines,
                       text(word::menu),
                       text(t.menu_button),
                       "",
                       ""};
}

ModalRecord guide_dialog(PagePointer pointer) {
    const PageDialogTexts& t = PAGE_DIALOGS;
    return ModalRecord{text(t.guide_kicker),
                       text(t.guide_title),
                       text(pointer == PagePointer::Touch ? t.guide_body_touch : t.guide_body),
                       {},
                       text(word::menu),
                       text(t.menu_button),
                       "",
                       ""};
}

std::vector<GuideEntry> guide_entries() {
    // The guide screen's lines without its title and the blank line under
    // it; after a blank line comes a heading (when dashed lines follow) or
    // a new paragraph.
    const std::vector<std::string_view>& lines = LanguageManager().guide_lines();
    std::vector<GuideEntry> entries;
    bool after_blank = false;
    // A guide of two lines or fewer gives no entries.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Blank lines make no entry of their own, and several in a row count as one.
        if (line.empty()) {
            after_blank = true;
            continue;
        }
        std::string_view kind = guide_kind::line;
        // The first line counts as following a blank, since the skipped ones are never looked at.
        // "Keys", "- a", "", "End" gives a heading, a line and a paragraph break.
        if (i == 2 || after_blank) {
            // The bound is tested before the next line is read, so a guide's final line can't be a
            // heading.
            const bool dashes_follow = i + 1 < lines.size() && lines[i + 1].starts_with("- ");
            kind = dashes_follow ? guide_kind::heading : guide_kind::paragraph_break;
        }
        entries.push_back({std::string(kind), std::string(line)});
        after_blank = false;
    }
    return entries;
}

std::string guide_json() {
    JsonArray entries;
    for (const GuideEntry& entry : guide_entries()) {
        // The order inside the pair is the format: kind first, then text.
        entries.push_back(JsonArray{entry.kind, entry.text});
    }
    return json_text(std::move(entries));
}

}  // namespace boramnip

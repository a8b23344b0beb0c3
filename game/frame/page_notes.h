// The browser page's dialogs and its guide text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace boramnip {

using Lines = std::vector<std::string>;

// One dialog the page shows, with the action words its buttons send.
struct ModalRecord {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    Lines modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;  // "" when the dialog has one button
    std::string secondaryLabel;
    // A third way, under the two ("메인으로" after a poor level); "" for none.
    std::string thirdAction = "";
    std::string thirdLabel = "";
    friend bool operator==(const ModalRecord&, const ModalRecord&) = default;
};

// How the player points at the page, as the page reports it: the dialogs
// name the Space bar and Esc only for a player who may have them at hand.
enum class PagePointer { Mouse, Touch };

// The dialogs the end screens and the guide become on the page.
ModalRecord level_complete_dialog(const Lines& lines, bool is_last_level,
                                  PagePointer pointer = PagePointer::Mouse);
ModalRecord game_complete_dialog(const Lines& lines);
ModalRecord guide_dialog(PagePointer pointer = PagePointer::Mouse);
// "그만할까요?": "계속하기" first, the default, then "그만하기".
ModalRecord quit_dialog();

// The guide's text as the page shows it in the guide dialog: "heading",
// "line" or "break" (a line that starts a new paragraph), with its text.
struct GuideEntry {
    std::string kind;
    std::string text;
    friend bool operator==(const GuideEntry&, const GuideEntry&) = default;
};
std::vector<GuideEntry> guide_entries();
// The same as a JSON array of [kind, text] pairs, handed to the page once.
std::string guide_json();

}  // namespace boramnip

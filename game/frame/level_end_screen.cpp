/*
 * Turns the end of a level into a dialog record for the page and into placed buttons for the
 * desktop. Both ways read the same LevelEnd, so the order of the choices and their labels agree;
 * choice_word and choice_command map a choice to the page's action word and to the desktop's
 * command, and must group the choices alike. The dialog starts as the ordinary level-complete one
 * and is overwritten where the end differs. The buttons get their labels and commands first and
 * their rectangles after, by one of three layouts.
 */
#include "frame/level_end_screen.h"

#include "content/page_protocol.h"

#include <algorithm>
#include <string>

namespace boramnip {

using relko::Rect;

namespace {

std::string_view choice_word(LevelChoice choice) {
    switch (choice) {
        case LevelChoice::NextLevel:
        case LevelChoice::GoOn:
            return page_protocol::word::next;
        case LevelChoice::RepeatLevel:
            return page_protocol::word::repeat;
        case LevelChoice::Rest:
            return page_protocol::word::rest;
    }
    // Reached only by a value outside the cases above, which then counts as going on.
    return page_protocol::word::next;
}

}  // namespace

Command::Kind choice_command(LevelChoice choice) {
    switch (choice) {
        case LevelChoice::NextLevel:
        case LevelChoice::GoOn:
            return Command::Kind::Next;
        case LevelChoice::RepeatLevel:
            return Command::Kind::Repeat;
        case LevelChoice::Rest:
            return Command::Kind::Rest;
    }
    return Command::Kind::Next;
}

ModalRecord level_end_dialog(const LevelEnd& end, const Lines& lines, int next_level,
                             PagePointer pointer) {
    ModalRecord record = level_complete_dialog(lines, false, pointer);
    // Without a repeat or a rest to offer, the ordinary dialog stands and end.choices is not read.
    if (!end.repeat_first && !end.rest_offer) {
        return record;
    }
    const LanguageManager lang;
    // The rest offer wins when both flags are set: it replaces title and body and drops the
    // summary lines, while a repeat changes the body alone.
    if (end.rest_offer) {
        record.modalTitle = lang.get_text("rest_question");
        record.modalBody = with_number(lang.text("rest_body"), next_level);
        record.modalLines.clear();
    } else {
        record.modalBody = lang.get_text(sentence_key(end));
    }
    // Both ordinary actions are replaced, the menu button among them, so a way to the menu remains
    // only through the third action below.
    record.primaryAction = choice_word(end.choices[0]);
    record.primaryLabel = lang.get_text(text_key(end.choices[0]));
    record.secondaryAction = choice_word(end.choices[1]);
    record.secondaryLabel = lang.get_text(text_key(end.choices[1]));
    if (end.menu_offered) {
        // After a poor level neither choice leaves: the way back to the menu
        // comes third, as after a good level it comes second.
        record.thirdAction = page_protocol::word::menu;
        record.thirdLabel = PAGE_DIALOGS.menu_button;
    }
    return record;
}

void lay_out_level_choices(const LevelEnd& end, const Layout& layout, const LanguageManager& lang,
                           std::vector<ButtonPlace>& choices) {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const int gap = 24;
    const std::size_t count = end.choices.size() + (end.menu_offered ? 1 : 0);
    // The extra slot for the menu is the last one; choices.back() relies on this here and in the
    // wide layout below.
    choices.resize(count);
    for (std::size_t i = 0; i < end.choices.size(); ++i) {
        choices[i] = {Rect{}, lang.get_text(text_key(end.choices[i])),
                      choice_command(end.choices[i]), i == 0};
    }
    if (end.menu_offered) {
        choices.back() = {Rect{}, std::string(PAGE_DIALOGS.menu_button), Command::Kind::Menu,
                          false};
    }
    const int n = static_cast<int>(count);
    if (layout.upright()) {
        // One over the other across the stage, at its foot, leaving the
        // sentence room to wrap above them.
        const int h = 150;
        // Counted up from the foot: three buttons take 3 * 150 + 2 * 24 = 498, so the first starts
        // at H - 578 and the last ends 80 above the edge.
        int y = H - 80 - n * h - (n - 1) * gap;
        for (ButtonPlace& choice : choices) {
            choice.rect = Rect{60, y, W - 120, h};
            y += h + gap;
        }
        return;
    }
    const int y = H / 2 + 150;
    if (layout.short_wide()) {
        // A short screen has no room below: all in one row.
        const int h = 96;
        // With W = 1280 and three buttons each gets (1280 - 80 - 48) / 3 = 384, and the row starts
        // at 640 - 600 = 40.
        const int w = std::min(620, (W - 80 - (n - 1) * gap) / n);
        const int left = W / 2 - (n * w + (n - 1) * gap) / 2;
        for (int i = 0; i < n; ++i) {
            choices[static_cast<std::size_t>(i)].rect =
                Rect{left + i * (w + gap), std::min(y, H - 24 - h), w, h};
        }
        return;
    }
    // The two choices side by side, "메인으로" smaller under them.
    const int w = 620;
    const int h = 96;
    // The gap straddles the middle: with W = 1600 the buttons start at 168 and 812, leaving 788 to
    // 812 free.
    const int left = W / 2 - w - gap / 2;
    for (std::size_t i = 0; i < end.choices.size(); ++i) {
        choices[i].rect = Rect{left + static_cast<int>(i) * (w + gap), y, w, h};
    }
    if (end.menu_offered) {
        const int menu_w = 400;
        choices.back().rect = Rect{W / 2 - menu_w / 2, y + h + gap, menu_w, h - 12};
    }
}

}  // namespace boramnip

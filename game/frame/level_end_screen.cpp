#include "frame/level_end_screen.h"

#include "content/page_protocol.h"

#include <string>

namespace boramnip {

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
    if (!end.repeat_first && !end.rest_offer) {
        return record;
    }
    const LanguageManager lang;
    if (end.rest_offer) {
        record.modalTitle = lang.get_text("rest_question");
        record.modalBody = with_number(lang.text("rest_body"), next_level);
        record.modalLines.clear();
    } else {
        record.modalBody = lang.get_text(sentence_key(end));
    }
    record.primaryAction = choice_word(end.choices[0]);
    record.primaryLabel = lang.get_text(text_key(end.choices[0]));
    record.secondaryAction = choice_word(end.choices[1]);
    record.secondaryLabel = lang.get_text(text_key(end.choices[1]));
    return record;
}

void lay_out_level_choices(const LevelEnd& end, const Layout& layout, const LanguageManager& lang,
                           std::vector<ButtonPlace>& choices) {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const int gap = 24;
    choices.resize(end.choices.size());
    if (layout.upright()) {
        // One over the other across the stage, under the score.
        // At the stage's foot, leaving the sentence room to wrap above them.
        const int h = 150;
        int y = H - 80 - 2 * h - gap;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            choices[i] = {relko::Rect{60, y, W - 120, h}, lang.get_text(text_key(end.choices[i])),
                          choice_command(end.choices[i]), i == 0};
            y += h + gap;
        }
        return;
    }
    const int w = 620;
    const int h = 96;
    const int left = W / 2 - w - gap / 2;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        choices[i] = {relko::Rect{left + static_cast<int>(i) * (w + gap), H / 2 + 150, w, h},
                      lang.get_text(text_key(end.choices[i])), choice_command(end.choices[i]),
                      i == 0};
    }
}

}  // namespace boramnip

// The end of a level as the player chooses from it: the page's dialog and
// the desktop's choice buttons, in the order the play core gives them
// (the level again first after a poor level; the rest offer's "계속하기"
// and "쉬어 가기"), and "메인으로" beside them.
#pragma once

#include "content/language.h"
#include "core/teaching.h"
#include "frame/page_notes.h"
#include "frame/scene.h"

namespace boramnip {

// The command of a choice's button.
Command::Kind choice_command(LevelChoice choice);

// The page's dialog for a level's end: after a good level the one it always
// had; after a poor one the level again first, in a kind sentence; the rest
// offer with its two choices. `next_level`: the level a rest keeps, as the
// screen counts it.
ModalRecord level_end_dialog(const LevelEnd& end, const Lines& lines, int next_level,
                             PagePointer pointer);

// The desktop's choice buttons under the end screen's lines: the two side
// by side and "메인으로" under them where the core offers it (in one row on a
// short wide screen, one under the other upright).
void lay_out_level_choices(const LevelEnd& end, const Layout& layout, const LanguageManager& lang,
                           std::vector<ButtonPlace>& choices);

}  // namespace boramnip

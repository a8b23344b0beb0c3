/*
 * Words the page's dialogs: level finished, game finished and guide. Each call builds a fresh
 * ModalRecord, whose action words come back from the page as commands.
 */
#include "page_notes.h"

namespace boramnip {

// `last` changes only the wording; the primary action stays "next" either way, so the same command
// leads to another level or the closing screen.
ModalRecord level_complete_dialog(const Lines& lines, bool last) {
    ModalRecord record;
    record.modalKicker = "ROUND CLEAR";
    if (last) {
        record.modalTitle = "마지막 단계를 마쳤습니다";
        record.modalBody = "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.";
        record.primaryLabel = "마무리 보기";
    } else {
        record.modalTitle = "단계를 마쳤습니다";
        record.modalBody = "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.";
        record.primaryLabel = "다음 단계";
    }
    record.modalLines = lines;
    record.primaryAction = "next";
    record.secondaryAction = "menu";
    record.secondaryLabel = "메인으로";
    return record;
}

// Filled by position, so the values must keep ModalRecord's member order; the two empty strings
// leave no secondary button.
ModalRecord game_complete_dialog(const Lines& lines) {
    return ModalRecord{"COMPLETE",
                       "모든 단계를 마쳤습니다",
                       "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
                       lines,
                       "menu",
                       "메인으로",
                       "",
                       ""};
}

ModalRecord guide_dialog() {
    return ModalRecord{
        "GUIDE", "게임 안내", "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.",
        {},      "menu",      "메인으로",
        "",      ""};
}

}  // namespace boramnip

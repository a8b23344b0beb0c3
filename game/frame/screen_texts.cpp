#include "screen_texts.h"

namespace boramnip {

std::optional<Header> header_for(const PlayView& view, const LanguageManager& lang) {
    if (!view.on_board()) {
        return std::nullopt;
    }
    const LevelInfo info = view.level_info();
    const std::string level = lang.get_text("level") + " " + std::to_string(info.level);
    if (view.level_study_active()) {
        return Header{{level},
                      lang.get_text("study_now"),
                      Lines{std::to_string(view.study_index + 1) + " / " +
                            std::to_string(view.study_screens.size())}};
    }
    return Header{{level, lang.get_text("question") + " " + std::to_string(info.question) + " / " +
                              std::to_string(info.total_questions)},
                  lang.get_text(view.study_phase ? "study_now" : "pick_answer"),
                  Lines{lang.get_text("score") + " " + std::to_string(info.score)}};
}

std::string toast_for(const PlayView& view, const LanguageManager& lang) {
    if (!view.on_board() || view.feedback_timer <= 0) {
        return {};
    }
    return lang.get_text(view.last_answer_correct ? "correct" : "wrong");
}

Lines level_summary_lines(const LevelSummary& summary) {
    return {std::string(LEVEL_SCORE_TEXT) + std::to_string(summary.score) + " / " +
            std::to_string(summary.total_questions)};
}

Lines total_score_lines(const PlayView& view) {
    return {std::string(TOTAL_SCORE_TEXT) + std::to_string(view.total_score) + " / " +
            std::to_string(view.total_trials)};
}

Lines saved_elsewhere_lines(const PlayView& view, const LanguageManager& lang) {
    if (!view.rows_saved_elsewhere) {
        return {};
    }
    return {lang.get_text("log_saved_elsewhere"), *view.rows_saved_elsewhere};
}

std::optional<ModalRecord> dialog_for(const PlayView& view) {
    switch (view.state) {
        case PlayState::LevelComplete:
            // The last level's end goes straight to the game's end.
            return level_complete_dialog(level_summary_lines(view.level_summary), false);
        case PlayState::GameComplete:
            return game_complete_dialog(total_score_lines(view));
        case PlayState::License:
            return guide_dialog();
        default:
            return std::nullopt;
    }
}

}  // namespace boramnip

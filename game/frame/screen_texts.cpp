#include "frame/screen_texts.h"

#include <charconv>

namespace boramnip {

namespace {

// `line` becomes "<words> <n>", in the room it has.
void set_counted(std::string& line, std::string_view words, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    line.assign(words).append(" ").append(digits, end);
}

// `line` becomes "<n> / <of>".
void append_fraction(std::string& line, int n, int of) {
    char digits[32];
    char* end = std::to_chars(digits, digits + 16, n).ptr;
    *end++ = ' ';
    *end++ = '/';
    *end++ = ' ';
    end = std::to_chars(end, digits + sizeof digits, of).ptr;
    line.append(digits, end);
}

// The header's middle line: the kind heading over the count after a wrong
// answer, the line over a help step, practice announced, else the
// instruction of the question's task.
std::string_view header_line_key(const PlayView& view) {
    const Trial* trial = view.trial();
    const QuestionTask task = trial != nullptr ? trial->task : QuestionTask::PickAnswer;
    if (view.study_phase) {
        return "study_now";
    }
    if (view.state == PlayState::Walkthrough) {
        return walkthrough_key(task);
    }
    if (view.help != HelpStep::None) {
        return text_key(view.help);
    }
    if (view.practice) {
        return "practice";
    }
    return instruction_key(task);
}

}  // namespace

void write_header(const PlayView& view, const LanguageManager& lang, Header& header) {
    const LevelInfo info = view.level_info();
    if (!header.center) {
        header.center.emplace();
    }
    if (!header.right) {
        header.right.emplace();
    }
    Lines& left = header.left;
    Lines& right = *header.right;
    right.resize(1);
    if (view.level_study_active()) {
        left.resize(1);
        set_counted(left[0], lang.text("level"), info.level);
        header.center->assign(lang.text("study_now"));
        right[0].clear();
        append_fraction(right[0], view.study_index + 1,
                        static_cast<int>(view.study_screens.size()));
        return;
    }
    left.resize(2);
    set_counted(left[0], lang.text("level"), info.level);
    if (view.practice) {
        // A question asked again is no new question of the level.
        left[1].assign(lang.text("practice_header"));
    } else {
        left[1].assign(lang.text("question")).append(" ");
        append_fraction(left[1], info.question, info.total_questions);
    }
    header.center->assign(lang.text(header_line_key(view)));
    set_counted(right[0], lang.text("score"), info.score);
}

std::optional<Header> header_for(const PlayView& view, const LanguageManager& lang) {
    if (!view.on_board()) {
        return std::nullopt;
    }
    Header header;
    write_header(view, lang, header);
    return header;
}

void write_toast(const PlayView& view, const LanguageManager& lang, std::string& toast) {
    // After a wrong answer the count's kind heading says it better than a
    // tip would.
    if (!view.on_board() || view.feedback_timer <= 0 || view.state == PlayState::Walkthrough) {
        toast.clear();
        return;
    }
    toast.assign(lang.text(view.last_answer_correct ? "correct" : "wrong"));
}

std::string toast_for(const PlayView& view, const LanguageManager& lang) {
    std::string toast;
    write_toast(view, lang, toast);
    return toast;
}

Lines guide_lines(const LanguageManager& lang) {
    const auto& lines = lang.guide_lines();
    return Lines(lines.begin(), lines.end());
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
    // The folder stays in the view (and on the console); no screen shows a path.
    return {lang.get_text("log_saved_elsewhere")};
}

std::optional<ModalRecord> dialog_for(const PlayView& view) {
    switch (view.state) {
        case PlayState::LevelComplete:
            return dialog_for(view.state, level_summary_lines(view.level_summary),
                              PagePointer::Mouse);
        case PlayState::GameComplete:
            return dialog_for(view.state, total_score_lines(view), PagePointer::Mouse);
        default:
            return dialog_for(view.state, {}, PagePointer::Mouse);
    }
}

std::optional<ModalRecord> dialog_for(PlayState state, const Lines& summary, PagePointer pointer) {
    switch (state) {
        case PlayState::LevelComplete:
            // The last level's end goes straight to the game's end.
            return level_complete_dialog(summary, false, pointer);
        case PlayState::GameComplete:
            return game_complete_dialog(summary);
        case PlayState::Guide:
            return guide_dialog(pointer);
        case PlayState::QuitQuestion:
            return quit_dialog();
        default:
            return std::nullopt;
    }
}

}  // namespace boramnip

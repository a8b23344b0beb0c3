/*
 * Turns the play view into sentences and holds at most one pending order for the voice. Both a
 * press on the button and a change of screen end in that single slot, where a newer order replaces
 * one not yet taken. The screen last dealt with is remembered as a key, so following the view
 * after each frame acts only when that key changes.
 */
#include "app/reading_aloud.h"

namespace boramnip {

Sentences screen_speech(const PlayView& view, const LanguageManager& lang) {
    const Trial* trial = view.trial();
    switch (view.state) {
        case PlayState::Playing:
            if (trial != nullptr && !view.level_study_active()) {
                return question_speech(*trial);
            }
            return {};
        case PlayState::Walkthrough:
            if (trial != nullptr) {
                return walkthrough_speech(
                    *trial, view.money.board,
                    view.walkthrough ? view.walkthrough->chosen_amount : std::nullopt, lang);
            }
            return {};
        case PlayState::Feedback:
            return feedback_speech(view.last_answer_correct, lang);
        case PlayState::LevelComplete: {
            LevelInfo info = view.level_info();
            info.score = view.level_summary.score;
            info.total_questions = view.level_summary.total_questions;
            return level_end_speech(info, lang);
        }
        case PlayState::GameComplete:
            return game_end_speech(view.total_score, view.total_trials, lang);
        case PlayState::Menu:
        case PlayState::Guide:
        case PlayState::Records:
        case PlayState::QuitQuestion:
        case PlayState::Chooser:
        case PlayState::NameField:
        case PlayState::RemoveQuestion:
            break;
    }
    return {};
}

// With nothing to say, the pending order and the remembered screen stay as they were. Otherwise
// the screen is remembered here, so that the next follow() finds the same key and does not cancel
// the order just made.
bool ReadingAloud::read(const PlayView& view, const LanguageManager& lang) {
    Sentences words = screen_speech(view, lang);
    if (words.empty()) {
        return false;
    }
    screen_ = key_of(view);
    asked_here_ = true;
    order_ = ReadingOrder{std::move(words)};
    return true;
}

void ReadingAloud::stop() {
    order_ = ReadingOrder{};
}

void ReadingAloud::follow(const PlayView& view, const LanguageManager& lang) {
    const ScreenKey key = key_of(view);
    if (screen_ == key) {
        return;
    }
    const bool first = !screen_.has_value();
    screen_ = key;
    asked_here_ = false;
    if (always_ && view.answering() && view.trial() != nullptr) {
        // Read unasked, the button tells of a missing voice only until the
        // voice is known to be missing: once, not on every question.
        const bool tell = !unavailable_;
        read(view, lang);
        asked_here_ = tell;
        return;
    }
    // The first screen ever followed has no earlier reading to silence, so it gives no stop order.
    if (!first) {
        stop();
    }
}

std::optional<ReadingOrder> ReadingAloud::take_order() {
    std::optional<ReadingOrder> order = std::move(order_);
    // Moving from an optional leaves it engaged; without the reset the next call would hand out an
    // emptied order, which means stop.
    order_.reset();
    return order;
}

std::string_view ReadingAloud::note() const {
    return asked_here_ && unavailable_ ? SPEECH_UNAVAILABLE_TEXT : std::string_view();
}

// Level and question stay -1 without a trial. The trial is compared by address, not by content.
ReadingAloud::ScreenKey ReadingAloud::key_of(const PlayView& view) {
    ScreenKey key;
    key.state = view.state;
    if (view.trial() != nullptr) {
        const LevelInfo info = view.level_info();
        key.level = info.level;
        key.question = info.question;
        key.trial = view.trial();
    }
    key.practice = view.practice;
    key.study = view.study_phase || view.level_study_active();
    return key;
}

}  // namespace boramnip

/*
 * Turns a question, its worked answer and the results into sentences to be read aloud. Options and
 * the board's money go through one list builder, which splits long lists into several sentences,
 * while amounts and counts are put into words by the spoken-word helpers. The question speech
 * joins prompt, board and options in that order; the walkthrough takes its sums from a MoneyCount
 * handed in by the caller, which has to belong to the same trial.
 */
#include "content/read_aloud.h"

#include "content/levels.h"
#include "content/spoken_words.h"

#include <algorithm>
#include <array>

namespace boramnip {

namespace {

constexpr std::string_view LIST_GAP = ", ";
constexpr std::string_view FULL_STOP = ".";
constexpr std::string_view QUESTIONS = "문제";
constexpr std::string_view OF = "가운데";
constexpr std::string_view GOT_RIGHT = "문제를 맞혔습니다.";
constexpr std::string_view ALL_RIGHT = "문제를 모두 맞혔습니다.";
constexpr std::string_view NONE_RIGHT = "맞힌 문제는 없습니다.";
constexpr std::string_view RIGHT_ANSWER_IS = "맞는 답은";

// The items as a list after `lead` ("첫째, ..."), cut into as many sentences
// as keep each within MAX_SPOKEN_LENGTH; an item is never split.
Sentences list_sentences(std::string_view lead, const std::vector<std::string>& items) {
    // The lead opens only the first sentence; sentences after a cut start directly with an item.
    // With no items the result is empty and the lead is dropped too.
    Sentences sentences;
    std::string current(lead);
    bool current_has_item = false;
    for (const std::string& item : items) {
        const std::size_t with_item = spoken_length(current) + spoken_length(item);
        // A sentence is closed only once it holds an item, so the lead is never spoken alone and
        // an item that is too long by itself still goes in whole.
        if (current_has_item && with_item > MAX_SPOKEN_LENGTH) {
            sentences.push_back(current.append(FULL_STOP));
            current.clear();
            current_has_item = false;
        }
        // Skips the comma at the start of a sentence, which happens with an empty lead or just
        // after a cut.
        if (!current.empty()) {
            current.append(LIST_GAP);
        }
        current.append(item);
        current_has_item = true;
    }
    if (current_has_item) {
        sentences.push_back(current.append(FULL_STOP));
    }
    return sentences;
}

// What one option says after its position: an amount, a combination's
// pieces, or any other text with its numbers in words.
std::vector<std::string> option_words(const std::string& option) {
    // The readers are tried from amount to combination, and plain text is the fallback. A
    // combination gives one list item per kind of piece, so a long option can be cut between
    // kinds; the other two give a single item.
    if (const auto amount = read_shown_amount(option)) {
        return {spoken_amount(*amount)};
    }
    if (const auto combination = read_shown_combination(option)) {
        std::vector<std::string> pieces;
        for (const PieceCount& piece : *combination) {
            pieces.push_back(spoken_pieces(piece.value, piece.count));
        }
        return pieces;
    }
    return {spoken_text(option)};
}

std::string score_sentence(int score, int questions) {
    const std::string asked = native_count(questions) + " ";
    // A full score is tested first and leaves out the "가운데" wording. For 3 right of 5 the sentence
    // is built as the count for 5, "문제 가운데", the count for 3, then "문제를 맞혔습니다."
    if (score >= questions) {
        return asked + std::string(ALL_RIGHT);
    }
    const std::string of = asked + std::string(QUESTIONS) + " " + std::string(OF) + " ";
    if (score <= 0) {
        return of + std::string(NONE_RIGHT);
    }
    return of + native_count(score) + " " + std::string(GOT_RIGHT);
}

}  // namespace

Sentences prompt_speech(const Trial& trial) {
    if (trial.prompt.empty()) {
        return {};
    }
    return {spoken_text(trial.prompt)};
}

Sentences board_speech(const Trial& trial) {
    // One counter per entry of MONEY, under the same index. Pictures that match no entry are not
    // counted, and the pieces are spoken in MONEY's order, however they lie on the board.
    std::array<int, MONEY.size()> counts{};
    for (const std::string& picture : trial.images) {
        for (std::size_t i = 0; i < MONEY.size(); ++i) {
            if (picture == MONEY[i].picture) {
                ++counts[i];
            }
        }
    }
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < MONEY.size(); ++i) {
        if (counts[i] > 0) {
            pieces.push_back(spoken_pieces(MONEY[i].value, counts[i]));
        }
    }
    return list_sentences("", pieces);
}

Sentences options_speech(const Trial& trial) {
    Sentences sentences;
    for (std::size_t i = 0; i < trial.options.size(); ++i) {
        // Each option starts a sentence of its own, led by its position counted from 1: index 0 is
        // spoken as the first.
        const Sentences option =
            list_sentences(spoken_ordinal(static_cast<int>(i) + 1), option_words(trial.options[i]));
        sentences.insert(sentences.end(), option.begin(), option.end());
    }
    return sentences;
}

Sentences question_speech(const Trial& trial) {
    Sentences sentences = prompt_speech(trial);
    for (const Sentences& part : {board_speech(trial), options_speech(trial)}) {
        sentences.insert(sentences.end(), part.begin(), part.end());
    }
    return sentences;
}

Sentences walkthrough_speech(const Trial& trial, const MoneyCount& count,
                             std::optional<int> chosen_amount, const LanguageManager& lang) {
    // The explanation for the trial's task comes first, then the amounts, the groups, the total
    // and the right answer.
    Sentences sentences{spoken_text(lang.text(walkthrough_key(trial.task)))};
    // For this task the counted total is spoken as the amount asked for, so count must hold the
    // pieces that make up that amount. The chosen amount is spoken only here; for other tasks it
    // is ignored even when given.
    if (trial.task == QuestionTask::MakeAmount) {
        sentences.push_back(
            fill_in(lang.text("asked_amount"), "amount", spoken_amount(count.total)));
        if (chosen_amount) {
            sentences.push_back(
                fill_in(lang.text("chosen_comes_to"), "amount", spoken_amount(*chosen_amount)));
        }
    }
    // One sentence a group: two 10,000 pieces are spoken as the pieces, a comma, then the subtotal
    // of 20,000. The running total is not spoken.
    for (const MoneyGroup& group : count.groups) {
        sentences.push_back(spoken_pieces(group.value, group.count) + std::string(LIST_GAP) +
                            spoken_amount(group.subtotal) + std::string(FULL_STOP));
    }
    // The total is left out when nothing was counted. Its wording is the same "money_total" text
    // that total_text fills in, so the full stop is added here.
    if (!count.groups.empty()) {
        sentences.push_back(
            fill_in(lang.text("money_total"), "amount", spoken_amount(count.total)) +
            std::string(FULL_STOP));
    }
    const int right = trial.correct_index;
    // An index outside the options adds no answer sentence, and the check must precede the cast to
    // size_t, which would turn a negative index into a huge one.
    if (right >= 0 && right < static_cast<int>(trial.options.size())) {
        const std::string lead = std::string(RIGHT_ANSWER_IS) + " " + spoken_ordinal(right + 1);
        const Sentences option =
            list_sentences(lead, option_words(trial.options[static_cast<std::size_t>(right)]));
        sentences.insert(sentences.end(), option.begin(), option.end());
    }
    return sentences;
}

Sentences feedback_speech(bool correct, const LanguageManager& lang) {
    return {std::string(lang.text(correct ? "correct" : "wrong"))};
}

Sentences level_end_speech(const LevelInfo& info, const LanguageManager& lang) {
    // Two sentences: the level's number with the completion text, then the score.
    return {sino_korean_number(info.level) + " " + std::string(lang.text("complete")),
            score_sentence(info.score, info.total_questions)};
}

Sentences game_end_speech(int score, int questions, const LanguageManager& lang) {
    return {std::string(lang.text("all_complete")), score_sentence(score, questions)};
}

}  // namespace boramnip

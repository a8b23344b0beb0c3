// What each screen says when it is read aloud: short sentences in words, one
// function per screen. A voice is handed the list one sentence at a time;
// one known engine drops the end of a long utterance, so no sentence holds
// more than MAX_SPOKEN_LENGTH characters. No digit, no thousands comma and no
// "원" glued to a number is ever left in them.
#pragma once

#include "content/language.h"
#include "content/level_source.h"
#include "content/money_count.h"
#include "content/trial.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace boramnip {

using Sentences = std::vector<std::string>;

// Measured by spoken_length (spoken_words.h). The longest option this game
// writes (four coins of different kinds after "첫째") is 36 long, so an
// option is always one sentence; espeak-ng's Korean, the slowest voice
// here, says 36 characters in about nine seconds at its usual rate.
inline constexpr std::size_t MAX_SPOKEN_LENGTH = 36;

// The question: its prompt, the money on the board and the options, in
// that order. The board is read piece by piece and never as its total.
Sentences question_speech(const Trial& trial);
// Its three parts: "모두 얼마일까요?" or "이만 육백 원을 만들려면?";
// "만 원짜리 두 장, 천 원짜리 한 장, 오백 원짜리 동전 세 개." (none for a
// board without money); "첫째, 이만 천 원." and so on, one option a sentence.
Sentences prompt_speech(const Trial& trial);
Sentences board_speech(const Trial& trial);
Sentences options_speech(const Trial& trial);
// After a wrong answer, the count the board shows: the kind heading, for a
// make-amount question the amount asked and what the chosen money comes to,
// each group ("만 원짜리 두 장, 이만 원."), the total ("모두 이만 천 원.")
// and the right option ("맞는 답은 둘째, 이만 천 원.").
Sentences walkthrough_speech(const Trial& trial, const MoneyCount& count,
                             std::optional<int> chosen_amount, const LanguageManager& lang);
// The toast after an answer.
Sentences feedback_speech(bool correct, const LanguageManager& lang);
// The end of a level: "삼 단계를 마쳤습니다." and its score in words.
Sentences level_end_speech(const LevelInfo& info, const LanguageManager& lang);
// The end of the game: "모든 단계를 마쳤습니다." and the total score.
Sentences game_end_speech(int score, int questions, const LanguageManager& lang);

}  // namespace boramnip

// Numbers and money as a Korean voice should read them: amounts in
// Sino-Korean words spaced by 만 ("이만 천 원"), counts of notes and coins in
// native words with their counter ("만 원짜리 두 장", "오백 원짜리 동전 세
// 개"), and the shown texts of amounts and combinations read back into those
// words. A voice given "20,600원" says the digits, the comma or the
// symbol's name; given these words it says what a person would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// 21000 -> "이만 천"; 0 -> "영".
std::string sino_korean_number(long long n);
// The native number before a counter: 1 -> "한", 20 -> "스무", 21 ->
// "스물한"; from 100 on the hundreds in Sino-Korean words ("백스무").
std::string native_count(int n);
// The position of an option, from 1: "첫째", "둘째", ...
std::string spoken_ordinal(int n);
// "이만 천 원".
std::string spoken_amount(long long won);
// count pieces of one note or coin: "만 원짜리 두 장", "오백 원짜리 동전 세 개".
std::string spoken_pieces(int value, int count);

// How many of one note or coin a combination holds.
struct PieceCount {
    int value = 0;  // won
    int count = 0;
    friend bool operator==(const PieceCount&, const PieceCount&) = default;
};

// The shown amount "20,600원" read back as 20600; nothing for any other text.
std::optional<long long> read_shown_amount(std::string_view text);
// A shown combination "만원 2장, 오백원 1개" read back, in its order; a
// trailing space (a filler option's mark) is allowed. Nothing for any other text.
std::optional<std::vector<PieceCount>> read_shown_combination(std::string_view text);
// Any shown text with each amount ("20,600원") and every other run of
// digits turned into words: "20,600원을 만들려면?" -> "이만 육백 원을 만들려면?".
std::string spoken_text(std::string_view shown);

// The characters a voice reads aloud: every UTF-8 character but spaces and
// the punctuation that only makes pauses. The measure of a sentence's length.
std::size_t spoken_length(std::string_view sentence);

}  // namespace boramnip

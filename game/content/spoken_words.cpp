/*
 * Turns numbers, money and shown text into Korean words, and reads shown amounts and combinations
 * back into values. Sino-Korean numbers are built from groups of four digits; amounts use them
 * directly, while counts of pieces and ordinals use the native forms. spoken_text replaces each
 * run of digits in a text and copies the rest. The two readers are strict: they return nothing
 * unless the whole text has the expected form.
 */
#include "content/spoken_words.h"

#include "content/levels.h"

#include <array>
#include <charconv>
#include <limits>

namespace boramnip {

namespace {

// The empty entry at 0 keeps the digit's value equal to its index; a zero inside a number is
// silent, and ZERO is used where it must be heard.
constexpr std::array<std::string_view, 10> SINO_DIGITS{"",   "일", "이", "삼", "사",
                                                       "오", "육", "칠", "팔", "구"};
constexpr std::array<std::string_view, 4> SMALL_UNITS{"", "십", "백", "천"};
// Every four digits a new unit: 만 (10^4), 억 (10^8), 조 (10^12), 경 (10^16).
constexpr std::array<std::string_view, 5> LARGE_UNITS{"", "만", "억", "조", "경"};

// The counter forms of 1-9 and the tens 10-90.
constexpr std::array<std::string_view, 10> NATIVE_ONES{"",     "한",   "두",   "세",   "네",
                                                       "다섯", "여섯", "일곱", "여덟", "아홉"};
constexpr std::array<std::string_view, 10> NATIVE_TENS{"",   "열",   "스물", "서른", "마흔",
                                                       "쉰", "예순", "일흔", "여든", "아흔"};
// 1-4 have ordinals of their own; the rest add 째 to the counter form.
constexpr std::array<std::string_view, 5> ORDINALS{"", "첫째", "둘째", "셋째", "넷째"};

constexpr std::string_view WON = "원";
constexpr std::string_view PIECE_SUFFIX = "짜리";
constexpr std::string_view COIN_WORD = "동전";
constexpr std::string_view ZERO = "영";
constexpr std::string_view MINUS = "마이너스";
constexpr std::string_view ORDINAL_SUFFIX = "째";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// 0-9999 without spaces: 1234 -> "천이백삼십사"; 일 is left out before a unit.
void append_group(std::string& out, int group) {
    for (int place = 3; place >= 0; --place) {
        int power = 1;
        for (int i = 0; i < place; ++i) {
            power *= 10;
        }
        // For 1234 at place 2 this is 1234 / 100 % 10 = 2, giving "이백". A zero digit drops its
        // unit as well, so 1005 becomes "천오".
        const int digit = group / power % 10;
        if (digit == 0) {
            continue;
        }
        if (digit != 1 || place == 0) {
            out += SINO_DIGITS[static_cast<std::size_t>(digit)];
        }
        out += SMALL_UNITS[static_cast<std::size_t>(place)];
    }
}

// Digits with a comma between groups of three, as `won_text` writes them; the
// number's value if `text` is exactly that.
std::optional<long long> read_grouped_digits(std::string_view text) {
    long long value = 0;
    int digits_since_comma = 0;
    bool seen_comma = false;
    if (text.empty() || !is_digit(text.front())) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (c == ',') {
            // The first group may have one to three digits, each later one exactly three: "21,000"
            // passes and "1,00,000" does not.
            if (digits_since_comma == 0 || (seen_comma && digits_since_comma != 3) ||
                (!seen_comma && digits_since_comma > 3)) {
                return std::nullopt;
            }
            seen_comma = true;
            digits_since_comma = 0;
            continue;
        }
        // The limit is checked before multiplying, so value * 10 plus a digit up to 9 cannot
        // overflow; a number too long is refused.
        if (!is_digit(c) || value > (std::numeric_limits<long long>::max() - 9) / 10) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        ++digits_since_comma;
    }
    // No comma follows the last group, so its length is checked here; this refuses "1,00" and a
    // comma at the end.
    if (seen_comma && digits_since_comma != 3) {
        return std::nullopt;
    }
    // No leading zeros and no ungrouped long numbers: only what `won_text` writes.
    if ((text.size() > 1 && text.front() == '0') || (!seen_comma && digits_since_comma > 3)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string sino_korean_number(long long n) {
    if (n == 0) {
        return std::string(ZERO);
    }
    std::string out;
    unsigned long long rest = static_cast<unsigned long long>(n);
    if (n < 0) {
        out.append(MINUS).append(" ");
        // Negating as unsigned gives the right magnitude even for the smallest long long, whose
        // positive counterpart does not fit the signed type.
        rest = 0ULL - rest;
    }
    // Lowest group first. Five groups reach 10^20, beyond the largest 64-bit unsigned value, so no
    // digits are lost.
    std::array<int, LARGE_UNITS.size()> groups{};
    for (std::size_t i = 0; i < groups.size() && rest > 0; ++i) {
        groups[i] = static_cast<int>(rest % 10000);
        rest /= 10000;
    }
    bool first = true;
    for (std::size_t i = groups.size(); i-- > 0;) {
        if (groups[i] == 0) {
            // An empty group loses its large unit too: 100,020,000 has the groups 1, 2 and 0 and
            // becomes "일억 이만".
            continue;
        }
        if (!first) {
            out += ' ';
        }
        first = false;
        // 10,000 is "만", not "일만"; 억 and the larger keep their 일.
        if (!(i == 1 && groups[i] == 1)) {
            append_group(out, groups[i]);
        }
        out += LARGE_UNITS[i];
    }
    return out;
}

std::string native_count(int n) {
    // Native numerals have no zero or negatives, so these fall back to the Sino-Korean form.
    if (n <= 0) {
        return sino_korean_number(n);
    }
    std::string out;
    if (n >= 100) {
        // The hundreds and above stay Sino-Korean and only the last two digits are native: 10,120
        // starts as "만 백", loses its last space and ends as "만백스무".
        out = sino_korean_number(n - n % 100);
        n %= 100;
        // "백 스무" reads as two numbers; "백스무" is one.
        if (const auto space = out.rfind(' '); space != std::string::npos) {
            out.erase(space, 1);
        }
    }
    const int tens = n / 10;
    const int ones = n % 10;
    // Twenty is "스무" before a counter only when it stands alone; 21 takes the table's form, "스물한".
    if (tens == 2 && ones == 0) {
        out += "스무";
    } else {
        out += NATIVE_TENS[static_cast<std::size_t>(tens)];
        out += NATIVE_ONES[static_cast<std::size_t>(ones)];
    }
    return out;
}

std::string spoken_ordinal(int n) {
    if (n >= 1 && n < static_cast<int>(ORDINALS.size())) {
        return std::string(ORDINALS[static_cast<std::size_t>(n)]);
    }
    // Added without a space, so 5 gives "다섯째" and 12 gives "열두째".
    return native_count(n) + std::string(ORDINAL_SUFFIX);
}

std::string spoken_amount(long long won) {
    return sino_korean_number(won) + " " + std::string(WON);
}

// The value is read as an amount and the count in native form: 500 and 3 give "오백 원짜리 동전 세 개",
// while a banknote leaves out "동전".
std::string spoken_pieces(int value, int count) {
    std::string out = spoken_amount(value);
    out += PIECE_SUFFIX;
    if (!is_banknote(value)) {
        out.append(" ").append(COIN_WORD);
    }
    out.append(" ").append(native_count(count)).append(" ").append(unit_of(value));
    return out;
}

std::optional<long long> read_shown_amount(std::string_view text) {
    // Sizes are in bytes. The text must be longer than the suffix, so "원" with no digits is
    // refused.
    if (text.size() <= WON.size() || text.substr(text.size() - WON.size()) != WON) {
        return std::nullopt;
    }
    return read_grouped_digits(text.substr(0, text.size() - WON.size()));
}

std::optional<std::vector<PieceCount>> read_shown_combination(std::string_view text) {
    if (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::vector<PieceCount> pieces;
    while (!text.empty()) {
        const auto comma = text.find(", ");
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 2);
        // A separator with nothing after it is refused; without this the loop would end and accept
        // the text.
        if (comma != std::string_view::npos && text.empty()) {
            return std::nullopt;
        }

        const auto space = part.find(' ');
        if (space == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view name = part.substr(0, space);
        const std::string_view counted = part.substr(space + 1);
        std::optional<int> value;
        for (const auto& [money, money_name] : NAMES) {
            if (money_name == name) {
                value = money;
            }
        }
        if (!value) {
            return std::nullopt;
        }
        const std::string_view unit = unit_of(*value);
        if (counted.size() <= unit.size() || counted.substr(counted.size() - unit.size()) != unit) {
            return std::nullopt;
        }
        const std::string_view digits = counted.substr(0, counted.size() - unit.size());
        int count = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), count);
        // The digits must be used up to the end, and the count must be positive without a leading
        // zero, so "-2", "02" and "2x" are all refused.
        if (error != std::errc() || end != digits.data() + digits.size() || count <= 0 ||
            digits.front() == '0') {
            return std::nullopt;
        }
        pieces.push_back({*value, count});
    }
    if (pieces.empty()) {
        return std::nullopt;
    }
    return pieces;
}

std::string spoken_text(std::string_view shown) {
    std::string out;
    std::size_t i = 0;
    while (i < shown.size()) {
        // Copying byte by byte keeps Korean text whole, since no byte of a multibyte UTF-8
        // character lies in the ASCII digit range.
        if (!is_digit(shown[i])) {
            out += shown[i];
            ++i;
            continue;
        }
        // A run of digits, with the commas that stand between digits.
        std::size_t end = i;
        // A comma joins the run only when a digit follows directly: "21,000" is one run, but in
        // "3, 4" the comma is copied as punctuation.
        while (end < shown.size() &&
               (is_digit(shown[end]) ||
                (shown[end] == ',' && end + 1 < shown.size() && is_digit(shown[end + 1])))) {
            ++end;
        }
        const std::string_view run = shown.substr(i, end - i);
        const bool is_amount = shown.substr(end, WON.size()) == WON;
        if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
        if (const auto grouped = read_grouped_digits(run)) {
            out += is_amount ? spoken_amount(*grouped) : sino_korean_number(*grouped);
        } else {
            // Not grouped as amounts are: each part between commas a number of
            // its own, and one too long for a number read digit by digit.
            std::string_view rest = run;
            // "10,20" is not a grouped number and becomes "십, 이십". No part is empty, because each
            // comma in a run stands between digits.
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                const std::string_view part = rest.substr(0, comma);
                rest =
                    comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                // Fifteen digits always fit in a long long, so from_chars cannot overflow here.
                if (part.size() <= 15) {
                    long long value = 0;
                    std::from_chars(part.data(), part.data() + part.size(), value);
                    out += sino_korean_number(value);
                } else {
                    for (const char c : part) {
                        out += c == '0' ? ZERO : SINO_DIGITS[static_cast<std::size_t>(c - '0')];
                        out += ' ';
                    }
                    out.pop_back();
                }
                if (!rest.empty()) {
                    out += ", ";
                }
            }
            if (is_amount) {
                out.append(" ").append(WON);
            }
        }
        // The suffix has already been spoken, so it is stepped over; otherwise the loop would copy
        // a second "원".
        if (is_amount) {
            end += WON.size();
        }
        i = end;
    }
    return out;
}

// Counts characters without spaces and the listed punctuation, so "첫째, 이만" is 4 long. In UTF-8 the
// bytes after a character's first have the form 10xxxxxx, which the mask picks out.
std::size_t spoken_length(std::string_view sentence) {
    std::size_t length = 0;
    for (const char c : sentence) {
        const auto byte = static_cast<unsigned char>(c);
        // Count each character once, at its first byte.
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        if (c == ' ' || c == ',' || c == '.' || c == '?' || c == '!') {
            continue;
        }
        ++length;
    }
    return length;
}

}  // namespace boramnip

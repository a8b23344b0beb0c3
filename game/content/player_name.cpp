#include "content/player_name.h"

#include "shared/utf8_decode.h"

#include <vector>

namespace boramnip {

namespace {

// Hangul's conjoining letters and syllables (Unicode's Hangul algorithm).
constexpr char32_t kSyllableFirst = 0xAC00;
constexpr char32_t kSyllableLast = 0xD7A3;
constexpr char32_t kLeadFirst = 0x1100;
constexpr char32_t kVowelFirst = 0x1161;
constexpr char32_t kTailBase = 0x11A7;  // one before the first tail
constexpr int kLeadCount = 19;
constexpr int kVowelCount = 21;
constexpr int kTailCount = 28;

bool in(char32_t cp, char32_t first, char32_t last) {
    return cp >= first && cp <= last;
}

// What no name shows: controls, formatting and bidirectional marks that
// change how a name looks or hide in it, line breaks, Hangul fillers that
// draw nothing, private and non-characters, and the replacement of bytes
// that were not UTF-8.
bool is_refused(char32_t cp) {
    return cp < 0x20 || in(cp, 0x7F, 0x9F) || cp == 0xAD || cp == 0x061C || cp == 0x115F ||
           cp == 0x1160 || cp == 0x180E || in(cp, 0x200B, 0x200C) || in(cp, 0x200E, 0x200F) ||
           in(cp, 0x2028, 0x202E) || in(cp, 0x2060, 0x206F) || cp == 0x3164 || cp == 0xFEFF ||
           cp == 0xFFA0 || in(cp, 0xFFF9, 0xFFFD) || in(cp, 0xFDD0, 0xFDEF) ||
           (cp & 0xFFFE) == 0xFFFE || in(cp, 0xE000, 0xF8FF) || cp >= 0xF0000 || cp == 0xE0001 ||
           in(cp, 0xE0080, 0xE00FF);
}

bool is_space(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || in(cp, 0x2000, 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

// Marks that belong to the character before them: combining accents and
// marks, the joiner of emoji sequences, variation selectors, skin tones,
// emoji tags, Hangul's tone marks.
bool is_extend(char32_t cp) {
    return in(cp, 0x0300, 0x036F) || in(cp, 0x0483, 0x0489) || in(cp, 0x0591, 0x05BD) ||
           in(cp, 0x0610, 0x061A) || in(cp, 0x064B, 0x065F) || cp == 0x0E31 ||
           in(cp, 0x0E34, 0x0E3A) || in(cp, 0x0E47, 0x0E4E) || in(cp, 0x1AB0, 0x1AFF) ||
           in(cp, 0x1DC0, 0x1DFF) || cp == 0x200D || in(cp, 0x20D0, 0x20FF) ||
           in(cp, 0x302A, 0x302F) || in(cp, 0x3099, 0x309A) || in(cp, 0xFE00, 0xFE0F) ||
           in(cp, 0xFE20, 0xFE2F) || in(cp, 0x1F3FB, 0x1F3FF) || in(cp, 0xE0020, 0xE007F) ||
           in(cp, 0xE0100, 0xE01EF);
}

bool is_regional_indicator(char32_t cp) {
    return in(cp, 0x1F1E6, 0x1F1FF);
}

bool is_pictographic(char32_t cp) {
    return cp == 0xA9 || cp == 0xAE || cp == 0x203C || cp == 0x2049 || cp == 0x2122 ||
           cp == 0x2139 || in(cp, 0x2194, 0x21AA) || in(cp, 0x231A, 0x23FF) || cp == 0x24C2 ||
           in(cp, 0x25AA, 0x25FE) || in(cp, 0x2600, 0x27BF) || in(cp, 0x2934, 0x2935) ||
           in(cp, 0x2B05, 0x2B55) || cp == 0x3030 || cp == 0x303D || cp == 0x3297 || cp == 0x3299 ||
           (in(cp, 0x1F000, 0x1FAFF) && !is_regional_indicator(cp) && !in(cp, 0x1F3FB, 0x1F3FF));
}

enum class Jamo { none, lead, vowel, tail, lead_vowel, lead_vowel_tail };

Jamo jamo_of(char32_t cp) {
    if (in(cp, 0x1100, 0x115F) || in(cp, 0xA960, 0xA97C)) {
        return Jamo::lead;
    }
    if (in(cp, 0x1160, 0x11A7) || in(cp, 0xD7B0, 0xD7C6)) {
        return Jamo::vowel;
    }
    if (in(cp, 0x11A8, 0x11FF) || in(cp, 0xD7CB, 0xD7FB)) {
        return Jamo::tail;
    }
    if (in(cp, kSyllableFirst, kSyllableLast)) {
        return (cp - kSyllableFirst) % kTailCount == 0 ? Jamo::lead_vowel : Jamo::lead_vowel_tail;
    }
    return Jamo::none;
}

// Whether a person sees `cp` as part of the character before it (`prev`),
// after `regional_run` flag letters and, when `after_emoji_joiner`, a
// joiner that follows an emoji.
bool continues(char32_t prev, char32_t cp, int regional_run, bool after_emoji_joiner) {
    if (is_extend(cp)) {
        return true;
    }
    const Jamo a = jamo_of(prev);
    const Jamo b = jamo_of(cp);
    if (a == Jamo::lead && (b == Jamo::lead || b == Jamo::vowel || b == Jamo::lead_vowel ||
                            b == Jamo::lead_vowel_tail)) {
        return true;
    }
    if ((a == Jamo::lead_vowel || a == Jamo::vowel) && (b == Jamo::vowel || b == Jamo::tail)) {
        return true;
    }
    if ((a == Jamo::lead_vowel_tail || a == Jamo::tail) && b == Jamo::tail) {
        return true;
    }
    if (after_emoji_joiner && is_pictographic(cp)) {
        return true;
    }
    return is_regional_indicator(prev) && is_regional_indicator(cp) && regional_run % 2 == 1;
}

std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        out.push_back(relko::next_code_point(text, pos));
    }
    return out;
}

// A modern lead and vowel become their syllable, and a syllable without a
// tail takes a following modern tail, as Unicode composes them.
void push_composed(std::vector<char32_t>& out, char32_t cp) {
    if (!out.empty()) {
        const char32_t last = out.back();
        if (in(last, kLeadFirst, kLeadFirst + kLeadCount - 1) &&
            in(cp, kVowelFirst, kVowelFirst + kVowelCount - 1)) {
            out.back() = kSyllableFirst +
                         ((last - kLeadFirst) * kVowelCount + (cp - kVowelFirst)) * kTailCount;
            return;
        }
        if (jamo_of(last) == Jamo::lead_vowel &&
            in(cp, kTailBase + 1, kTailBase + kTailCount - 1)) {
            out.back() = last + (cp - kTailBase);
            return;
        }
    }
    out.push_back(cp);
}

}  // namespace

int visible_length(std::string_view text) {
    int count = 0;
    char32_t prev = 0;
    int regional_run = 0;
    bool emoji_base = false;  // the cluster so far began with an emoji
    bool after_emoji_joiner = false;
    for (const char32_t cp : code_points(text)) {
        if (count == 0 || !continues(prev, cp, regional_run, after_emoji_joiner)) {
            ++count;
            emoji_base = is_pictographic(cp);
        }
        regional_run = is_regional_indicator(cp) ? regional_run + 1 : 0;
        after_emoji_joiner = cp == 0x200D && emoji_base;
        if (is_pictographic(cp)) {
            emoji_base = true;
        }
        prev = cp;
    }
    return count;
}

TidiedName tidy_player_name(std::string_view typed) {
    std::vector<char32_t> kept;
    bool space_pending = false;
    for (const char32_t cp : code_points(typed)) {
        if (is_refused(cp)) {
            return {{}, RosterProblem::unusable_character};
        }
        if (is_space(cp)) {
            space_pending = !kept.empty();
            continue;
        }
        if (space_pending) {
            kept.push_back(U' ');
            space_pending = false;
        }
        push_composed(kept, cp);
    }
    std::string name;
    for (const char32_t cp : kept) {
        relko::append_utf8(name, cp);
    }
    const int length = visible_length(name);
    if (length < kShortestName) {
        return {{}, RosterProblem::empty_name};
    }
    if (length > kLongestName) {
        return {{}, RosterProblem::name_too_long};
    }
    return {std::move(name), std::nullopt};
}

std::string name_key(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

}  // namespace boramnip

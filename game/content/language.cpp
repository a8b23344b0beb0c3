/*
 * Looks up the game's Korean texts, fills in their marks and works out which characters a font
 * must have. A key goes through `text`, a search of `TRANSLATIONS`, and a text with marks then
 * goes through `fill_in` or `with_number`. `day_summary_text` shows the whole path: choose a key,
 * look it up, fill it in. The one thing kept between calls is the guide's list of lines, built on
 * first use from `GUIDE_TEXT` and four catalogue entries.
 */
#include "content/language.h"

#include "shared/utf8_decode.h"

#include <algorithm>
#include <set>

namespace boramnip {

namespace {

// The UTF-8 sequences of the Hangul syllables (U+AC00 to U+D7A3) in the
// text; other characters are passed over.
void add_hangul_syllables(std::string_view text, std::set<std::string>& out) {
    // There is no step in the loop header: `next_code_point` moves `pos` past the character it
    // reads, so the bytes from `start` to `pos` are exactly that character.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = relko::next_code_point(text, pos);
        if (cp >= 0xAC00 && cp <= 0xD7A3) {
            out.insert(std::string(text.substr(start, pos - start)));
        }
    }
}

// Every text of PLAYER_TEXTS, for the font's check.
std::array<std::string_view, 22> player_texts() {
    const PlayerTexts& t = PLAYER_TEXTS;
    return {t.chooser_title,    t.new_player,           t.name_prompt,       t.switch_player,
            t.resume,           t.from_start,           t.remove_question,   t.show_everyone,
            t.removed_log_kept, t.first_player_name,    t.found_player_name, t.empty_name,
            t.name_too_long,    t.unusable_character,   t.name_taken,        t.no_such_player,
            t.last_player,      t.playing_now,          t.cannot_save,       t.remove_note,
            t.remove_note_page, t.removed_log_kept_page};
}

}  // namespace

std::string with_number(std::string_view text, int number) {
    std::string out(text);
    // Both slots take the same number, and just the first of each is replaced: "{level}단계부터" with
    // 7 gives "7단계부터". A text without a slot comes back unchanged.
    for (const std::string_view slot :
         {std::string_view("{number}"), std::string_view("{level}")}) {
        if (const auto at = out.find(slot); at != std::string::npos) {
            out.replace(at, slot.size(), std::to_string(number));
        }
    }
    return out;
}

std::string font_check_characters() {
    // The set drops repeats and sorts by bytes, which for UTF-8 is code point order, so the result
    // doesn't depend on the order of the texts.
    std::set<std::string> syllables;
    for (const std::string_view text :
         {GAME_TITLE, GAME_SUBTITLE, PAPER_BASIS, PAPER_HINT, GUIDE_TEXT, SPEECH_UNAVAILABLE_TEXT,
          SCREEN_BUTTONS.start, SCREEN_BUTTONS.records, SCREEN_BUTTONS.level_end_hint,
          SCREEN_BUTTONS.game_end_hint, std::string_view("원")}) {
        add_hangul_syllables(text, syllables);
    }
    for (const TextEntry& entry : TRANSLATIONS) {
        add_hangul_syllables(entry.text, syllables);
    }
    for (const std::string_view text : player_texts()) {
        add_hangul_syllables(text, syllables);
    }
    std::string characters = "0123456789,";
    for (const std::string& syllable : syllables) {
        characters += syllable;
    }
    return characters;
}

// The search runs over the original text, not over `filled`, so a value that itself holds a mark
// is not filled in again. "모두 {amount}" with "600원" gives "모두 600원"; a text without the mark is
// returned as it is.
std::string fill_in(std::string_view text, std::string_view name, std::string_view value) {
    std::string mark(1, '{');
    mark.append(name).push_back('}');
    std::string filled;
    std::size_t from = 0;
    for (std::size_t at = text.find(mark); at != std::string_view::npos;
         at = text.find(mark, from)) {
        filled.append(text.substr(from, at - from)).append(value);
        from = at + mark.size();
    }
    return filled.append(text.substr(from));
}

std::string_view instruction_key(QuestionTask task) {
    // There is no default case, so a compiler that warns of unhandled enumerators can point out a
    // task added later.
    switch (task) {
        case QuestionTask::CountMoney:
            return "pick_total";
        case QuestionTask::MakeAmount:
            return "pick_money";
        case QuestionTask::PickAnswer:
            break;
    }
    return "pick_answer";
}

std::string_view walkthrough_key(QuestionTask task) {
    return task == QuestionTask::MakeAmount ? "walkthrough_make" : "walkthrough_count";
}

std::string day_summary_text(int questions, int right) {
    const LanguageManager lang;
    // No count of none right: the line stays kind.
    std::string text = fill_in(lang.text(right > 0 ? "day_summary" : "day_summary_none_right"),
                               "questions", std::to_string(questions));
    // The none-right line has no "{right}", so this second filling leaves it as it is.
    return fill_in(text, "right", std::to_string(right));
}

std::string LanguageManager::get_text(std::string_view key) const {
    return std::string(text(key));
}

const std::vector<std::string_view>& LanguageManager::guide_lines() const {
    // Built once, on the first call. The views stay valid because they point into `GUIDE_TEXT` and
    // the catalogue's constants. The lambda may call `text` but not `guide_lines`, which would
    // enter this initialization again.
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> split;
        for (std::string_view rest = GUIDE_TEXT; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            split.push_back(rest.substr(0, end));
            // The line break is dropped with its line, so the one that ends `GUIDE_TEXT` adds no
            // empty line at the end.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        // How to play ends at the first blank line after its heading: the
        // sentences on help, practice, rests and reading aloud close it.
        const LanguageManager lang;
        // Starting at index 2 skips the title and the blank line under it. The heading is then at
        // 2, its five lines at 3 to 7, and the blank line found at 8, where the four sentences go
        // in. The `min` keeps the start within a shorter text; with no blank line they go at the
        // end.
        const auto end_of_play =
            std::find(split.begin() + std::min<std::ptrdiff_t>(2, std::ssize(split)), split.end(),
                      std::string_view());
        split.insert(end_of_play, {lang.text("guide_help"), lang.text("guide_practice"),
                                   lang.text("guide_read_aloud"), lang.text("guide_rest")});
        return split;
    }();
    return lines;
}

std::string_view LanguageManager::text(std::string_view key) const {
    const auto found = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                                    [key](const TextEntry& entry) { return entry.key == key; });
    // For an unknown key the view returned is the caller's own, so it lasts no longer than the
    // characters behind that key.
    return found != TRANSLATIONS.end() ? found->text : key;
}

}  // namespace boramnip

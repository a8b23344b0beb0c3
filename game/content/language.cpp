#include "content/language.h"

#include "shared/utf8_decode.h"

#include <algorithm>
#include <set>

namespace boramnip {

namespace {

// The UTF-8 sequences of the Hangul syllables (U+AC00 to U+D7A3) in the
// text; other characters are passed over.
void add_hangul_syllables(std::string_view text, std::set<std::string>& out) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = relko::next_code_point(text, pos);
        if (cp >= 0xAC00 && cp <= 0xD7A3) {
            out.insert(std::string(text.substr(start, pos - start)));
        }
    }
}

}  // namespace

std::string font_check_characters() {
    std::set<std::string> syllables;
    for (const std::string_view text :
         {GAME_TITLE, GAME_SUBTITLE, PAPER_BASIS, PAPER_HINT, GUIDE_TEXT, std::string_view("원")}) {
        add_hangul_syllables(text, syllables);
    }
    for (const TextEntry& entry : TRANSLATIONS) {
        add_hangul_syllables(entry.text, syllables);
    }
    std::string characters = "0123456789,";
    for (const std::string& syllable : syllables) {
        characters += syllable;
    }
    return characters;
}

std::string LanguageManager::get_text(std::string_view key) const {
    return std::string(text(key));
}

const std::vector<std::string_view>& LanguageManager::guide_lines() const {
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> split;
        for (std::string_view rest = GUIDE_TEXT; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            split.push_back(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        return split;
    }();
    return lines;
}

std::string_view LanguageManager::text(std::string_view key) const {
    const auto found = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                                    [key](const TextEntry& entry) { return entry.key == key; });
    return found != TRANSLATIONS.end() ? found->text : key;
}

}  // namespace boramnip

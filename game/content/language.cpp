#include "language.h"

#include <algorithm>

namespace boramnip {

std::string LanguageManager::get_text(std::string_view key) const {
    const auto found = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                                    [key](const TextEntry& entry) { return entry.key == key; });
    return std::string(found != TRANSLATIONS.end() ? found->text : key);
}

}  // namespace boramnip

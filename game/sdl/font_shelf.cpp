/*
 * Lends out fonts from one owning map keyed by size, filled on first request.
 */
#include "sdl/font_shelf.h"

#include "platform/fonts.h"

namespace boramnip {

const relko::Font& FontShelf::font(int size) {
    // A size not seen before gets a null slot here.
    auto& slot = fonts_[size];
    if (!slot) {
        slot = load_ui_font(size);
    }
    return *slot;
}

void FontShelf::keep_only(const FontSizes& sizes) {
    // Erasing an entry destroys its font, ending any reference font() returned for that size.
    std::erase_if(fonts_, [&](const auto& entry) {
        const int size = entry.first;
        return size != sizes.large && size != sizes.medium && size != sizes.small;
    });
}

void FontShelf::clear_caches() {
    for (const auto& [size, font] : fonts_) {
        font->clear_caches();
    }
}

}  // namespace boramnip

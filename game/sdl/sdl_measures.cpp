#include "sdl/sdl_measures.h"

#include "sdl/icons.h"
#include "shared/draw_text.h"

namespace boramnip {

int SdlMeasures::wrapped_lines(const std::string& text, int size, int width) {
    const relko::Font& font = fonts_.font(size);
    // The memo's own lines when there is one: counting needs no copy.
    const auto* memo = font.find_wrap(text, width);
    return static_cast<int>(memo != nullptr ? memo->size()
                                            : relko::wrap_text(text, font, width).size());
}

void SdlMeasures::wrap(std::string_view text, int size, int width,
                       std::vector<std::string>& lines) {
    const relko::Font& font = fonts_.font(size);
    if (const auto* memo = font.find_wrap(text, width)) {
        // Assigned over the room the lines had: a steady frame allocates nothing.
        lines.assign(memo->begin(), memo->end());
        return;
    }
    lines = relko::wrap_text(text, font, width);
}

int SdlMeasures::text_width(std::string_view text, int size) {
    return fonts_.font(size).measure(text);
}

int SdlMeasures::text_height(int size) {
    return fonts_.font(size).height();
}

int SdlMeasures::line_skip(int size) {
    return fonts_.font(size).line_skip();
}

std::optional<ScreenSize> SdlMeasures::picture_size(const std::string& name, int fit) {
    // Sizes are tried before one is drawn: measured without scaling.
    return icon_size(name, fit);
}

}  // namespace boramnip

#include "frame/content_block.h"

#include <charconv>

namespace boramnip {

std::string css_color(relko::Color color) {
    std::string text = "#";
    for (const int channel : {color.r, color.g, color.b}) {
        char digits[2] = {'0', '0'};
        // Two lower-case digits: a channel under 16 keeps its leading zero.
        std::to_chars(channel < 16 ? digits + 1 : digits, digits + 2, channel, 16);
        text.append(digits, 2);
    }
    return text;
}

}  // namespace boramnip

#include "frame/content_block.h"

#include <array>

namespace boramnip {

std::string _css_color(relko::Color color) {
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text = "#";
    for (const int channel : {color.r, color.g, color.b}) {
        text += kHex[channel >> 4];
        text += kHex[channel & 0xF];
    }
    return text;
}

}  // namespace boramnip

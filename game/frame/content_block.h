// One text box that the hosting page renders over the canvas.
#pragma once

#include "shared/geometry.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace boramnip {

// Integers and real numbers stay apart: the page's JSON writes 49 and 1.25.
using StyleValue = std::variant<long long, double, std::string>;

struct ContentBlock {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string text;
    std::vector<std::pair<std::string, StyleValue>> style;  // in the order given
    friend bool operator==(const ContentBlock&, const ContentBlock&) = default;
};

std::string css_color(relko::Color color);

}  // namespace boramnip

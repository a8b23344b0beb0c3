// Focus movement among rectangles, decided by their centres alone: the
// arrow keys' rule, with no media library behind it.
#pragma once

#include "shared/geometry.h"

#include <optional>
#include <vector>

namespace relko {

enum class FocusMove { Left, Right, Up, Down };

// The rectangle focus moves to; 0 for an empty list, and a current index
// that is absent or out of range counts as 0.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    FocusMove move);

}  // namespace relko

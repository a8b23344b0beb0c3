// Where each line of a text goes when it is wrapped into a box or set on a
// button: every line's box (its measured width by its type size's height)
// with its top-left corner, from the measures of the font it is drawn with.
#pragma once

#include "frame/canvas.h"
#include "frame/canvas_writer.h"

#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

class SceneMeasures;

enum class TextAlign { Centre, Left };

// The room the placements wrap lines into, kept from frame to frame.
using LineRoom = std::vector<std::string>;

// The text wrapped to the box's width, its lines `line_gap` apart beyond
// the line skip, the block centred in the box from its top when it is
// taller (each line centred, or at the box's left edge). `on_panel`: the
// box lies on the panel listed before it.
void add_text_block(CanvasWriter& out, SceneMeasures& measures, LineRoom& room,
                    std::string_view text, int size, relko::Color color, const relko::Rect& rect,
                    int line_gap = 8, TextAlign align = TextAlign::Centre, bool on_panel = false);

// A button's label on the button's plain inside: centred on one line when
// it fits between the side margins, else wrapped there and as many lines
// kept as fit, the block centred.
void add_button_label(CanvasWriter& out, SceneMeasures& measures, LineRoom& room,
                      std::string_view label, int size, relko::Color color,
                      const relko::Rect& button);

// The margins a button keeps around its label.
inline constexpr int kButtonSideMargins = 28;
inline constexpr int kButtonVerticalMargins = 12;

}  // namespace boramnip

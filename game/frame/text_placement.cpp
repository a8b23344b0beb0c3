/*
 * Both functions measure with the fonts' own measures, wrap into the caller's room and walk a y
 * coordinate down by the line skip, giving the canvas writer each line with its top-left corner.
 * The lines are read straight from the room after the wrap, so nothing may refill it before the
 * loop ends.
 */
#include "frame/text_placement.h"

#include "frame/scene.h"

#include <algorithm>

namespace boramnip {

using relko::floor_div;
using relko::Rect;

void add_text_block(CanvasWriter& out, SceneMeasures& measures, LineRoom& room,
                    std::string_view text, int size, relko::Color color, const Rect& rect,
                    int line_gap, TextAlign align, bool on_panel) {
    measures.wrap(text, size, rect.w, room);
    const int step = measures.line_skip(size) + line_gap;
    // The last line has no gap under it: three lines with a skip of 30 and a gap of 8 step by 38
    // and make a block of 106, which starts 47 down in a box 200 high.
    const int block = static_cast<int>(room.size()) * step - line_gap;
    int y = rect.y + std::max(0, floor_div(rect.h - block, 2));
    for (const std::string& line : room) {
        // An empty line takes its step and shows nothing.
        if (!line.empty()) {
            const int x = align == TextAlign::Left
                              ? rect.x
                              : rect.centerx() - floor_div(measures.text_width(line, size), 2);
            out.line(line, size, color, x, y, on_panel);
        }
        y += step;
    }
}

void add_button_label(CanvasWriter& out, SceneMeasures& measures, LineRoom& room,
                      std::string_view label, int size, relko::Color color, const Rect& button) {
    if (label.empty()) {
        return;
    }
    const int inner_width = button.w - kButtonSideMargins;
    const int centre_x = button.centerx();
    const int centre_y = button.centery();
    const int text_height = measures.text_height(size);
    const int label_width = measures.text_width(label, size);
    if (label_width <= inner_width) {
        const Rect box = Rect::centered_at(centre_x, centre_y, label_width, text_height);
        out.line(label, size, color, box.x, box.y, true);
        return;
    }
    measures.wrap(label, size, inner_width, room);
    const int skip = measures.line_skip(size);
    // A skip of zero would divide by zero, so one line is assumed then. A button 100 high with a
    // skip of 30 keeps (100 - 12) / 30 = 2 lines, and even the lowest button keeps one.
    const int fitting = skip > 0 ? floor_div(button.h - kButtonVerticalMargins, skip) : 1;
    const std::size_t kept = std::min(room.size(), static_cast<std::size_t>(std::max(1, fitting)));
    int y = centre_y - floor_div(static_cast<int>(kept) * skip, 2);
    for (std::size_t i = 0; i < kept; ++i) {
        const Rect box = Rect::centered_at(centre_x, y + floor_div(skip, 2),
                                           measures.text_width(room[i], size), text_height);
        out.line(room[i], size, color, box.x, box.y, true);
        y += skip;
    }
}

}  // namespace boramnip

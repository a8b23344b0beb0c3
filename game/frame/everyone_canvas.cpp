#include "frame/everyone_canvas.h"

#include "core/records_choices.h"
#include "frame/scene.h"
#include "frame/text_placement.h"
#include "records/records_texts.h"

#include <algorithm>

namespace boramnip {

using relko::Rect;

namespace {

constexpr int kSmallestCellText = 20;

// The largest size from `from` down to `to` at which the text takes at most
// `lines` lines of the width, each across it (a long word breaks nowhere),
// or 0.
int fitting_size(const ScreenParts& parts, const std::string& text, int width, int from, int to,
                 int lines) {
    for (int size = from; size >= to; size -= 2) {
        parts.measures.wrap(text, size, width, parts.room);
        const bool across =
            std::all_of(parts.room.begin(), parts.room.end(), [&](const std::string& line) {
                return parts.measures.text_width(line, size) <= width;
            });
        if (across && static_cast<int>(parts.room.size()) <= lines) {
            return size;
        }
    }
    return 0;
}

// A cell's text at its left, the block centred in the cell's height: on
// one line from `from` down to the small size where it fits so, else on as
// many lines as the cell takes, smaller only as far as that needs.
void add_cell(CanvasWriter& out, const ScreenParts& parts, const Rect& cell,
              const std::string& text, relko::Color color, int from) {
    const int small = parts.layout.fonts.small;
    const int skip = parts.measures.line_skip(small) + 8;
    const int lines = std::max(1, (cell.h + 8) / skip);
    int size = fitting_size(parts, text, cell.w, from, std::min(from, small), 1);
    if (size == 0) {
        size = fitting_size(parts, text, cell.w, from, kSmallestCellText, lines);
    }
    add_text_block(out, parts.measures, parts.room, text, size == 0 ? kSmallestCellText : size,
                   color, cell, 8, TextAlign::Left);
}

}  // namespace

void add_everyone(CanvasWriter& out, const ScreenParts& parts, const std::vector<EveryoneRow>& rows,
                  int page) {
    const Layout& layout = parts.layout;
    const FontSizes fonts = layout.fonts;
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    centred(out, parts, records_text::EVERYONE_TITLE, fonts.large, COLORS.BLACK, W / 2,
            fonts.large * 5 / 6);

    const EveryonePlaces places = everyone_places(layout);
    const auto heads = everyone_cells(places.header);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        add_cell(out, parts, heads[i], std::string(records_text::EVERYONE_COLUMNS[i]),
                 COLORS.DARK_GRAY, fonts.small);
    }
    out.fill(Rect{places.header.x, places.header.bottom(), places.header.w, 2},
             COLORS.PANEL_BORDER);

    const int per_page = static_cast<int>(places.rows.size());
    const int count = static_cast<int>(rows.size());
    const int last_page = std::max(0, (count - 1) / per_page);
    const int shown_page = std::clamp(page, 0, last_page);
    const int first = shown_page * per_page;
    if (last_page > 0) {
        // Which page, as the chooser says it ("2 / 5"), at the title's right.
        const std::string line =
            std::to_string(shown_page + 1) + " / " + std::to_string(last_page + 1);
        const int w = parts.measures.text_width(line, fonts.small);
        centred(out, parts, line, fonts.small, COLORS.DARK_GRAY, W - 40 - w / 2,
                fonts.large * 5 / 6);
    }
    for (int k = 0; k < per_page && first + k < count; ++k) {
        const EveryoneRow& row = rows[static_cast<std::size_t>(first + k)];
        const Rect place = places.rows[static_cast<std::size_t>(k)];
        if (k % 2 == 1) {
            out.fill(place, COLORS.WHITE);  // every other row, for the eye to follow
        }
        const auto cells = everyone_cells(place);
        add_cell(out, parts, cells[0], row.name, COLORS.BLACK, fonts.medium);
        if (!row.message.empty()) {
            // Not a log of this game: what the reader says of it, across.
            const Rect across{cells[1].x, place.y, cells[3].right() - cells[1].x, place.h};
            add_cell(out, parts, across, row.message, COLORS.DARK_GRAY, fonts.small);
            continue;
        }
        for (std::size_t i = 0; i < row.cells.size() && i + 1 < cells.size(); ++i) {
            add_cell(out, parts, cells[i + 1], row.cells[i], COLORS.BLACK, fonts.medium);
        }
    }

    // The keys, from the foot up.
    std::vector<std::string> hint;
    parts.measures.wrap(records_text::EVERYONE_TABLE_HINT, fonts.small, W - 80, hint);
    const int skip = parts.measures.line_skip(fonts.small);
    int y = H - skip / 2 - 12 - static_cast<int>(hint.size() - 1) * skip;
    for (const std::string& line : hint) {
        centred(out, parts, line, fonts.small, COLORS.DARK_GRAY, W / 2, y);
        y += skip;
    }
}

}  // namespace boramnip

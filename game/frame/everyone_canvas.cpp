#include "frame/everyone_canvas.h"

#include "core/records_choices.h"
#include "frame/scene.h"
#include "frame/text_placement.h"
#include "records/records_texts.h"

#include <algorithm>

namespace boramnip {

using relko::Rect;

namespace {

// A cell's text at the largest size from medium down that fits its box,
// at its left, the block centred in the cell's height.
void add_cell(CanvasWriter& out, const ScreenParts& parts, const Rect& cell,
              const std::string& text, relko::Color color, std::optional<int> size = {}) {
    const int shown = size ? *size : fitted_text_size(parts.layout, cell, text, parts.measures);
    add_text_block(out, parts.measures, parts.room, text, shown, color, cell, 8, TextAlign::Left);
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
    const int first = std::clamp(page, 0, last_page) * per_page;
    for (int k = 0; k < per_page && first + k < count; ++k) {
        const EveryoneRow& row = rows[static_cast<std::size_t>(first + k)];
        const Rect place = places.rows[static_cast<std::size_t>(k)];
        if (k % 2 == 1) {
            out.fill(place, COLORS.WHITE);  // every other row, for the eye to follow
        }
        const auto cells = everyone_cells(place);
        add_cell(out, parts, cells[0], row.name, COLORS.BLACK);
        if (!row.message.empty()) {
            // Not a log of this game: what the reader says of it, across.
            const Rect across{cells[1].x, place.y, cells[3].right() - cells[1].x, place.h};
            add_cell(out, parts, across, row.message, COLORS.DARK_GRAY, fonts.small);
            continue;
        }
        for (std::size_t i = 0; i < row.cells.size() && i + 1 < cells.size(); ++i) {
            add_cell(out, parts, cells[i + 1], row.cells[i], COLORS.BLACK);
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

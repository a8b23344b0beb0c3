#include "core/records_choices.h"

#include "core/play_core.h"

#include <algorithm>

namespace boramnip {

namespace {

constexpr int kSide = 40;
// The room kept at the foot for the keys' hint: two lines where upright,
// where it wraps.
int hint_room(const Layout& layout) {
    return layout.upright() ? layout.fonts.small * 3 + 12 : layout.fonts.small * 2;
}

}  // namespace

std::vector<RecordsChoice> records_choices(const PlayView& view) {
    if (view.state != PlayState::Records || view.players.count < 2) {
        return {};
    }
    if (!view.records_everyone) {
        return {RecordsChoice::Everyone};
    }
    std::vector<RecordsChoice> choices;
    if (view.everyone_page > 0) {
        choices.push_back(RecordsChoice::PreviousPage);
    }
    if (view.everyone_page + 1 < view.everyone_pages) {
        choices.push_back(RecordsChoice::NextPage);
    }
    choices.push_back(RecordsChoice::Back);
    return choices;
}

Command command_of(RecordsChoice choice) {
    switch (choice) {
        case RecordsChoice::Everyone:
            return Command::everyone();
        case RecordsChoice::PreviousPage:
            return Command::scroll(1);
        case RecordsChoice::NextPage:
            return Command::scroll(-1);
        case RecordsChoice::Back:
            break;
    }
    return Command::back();
}

relko::Rect everyone_button_rect(const Layout& layout) {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    if (layout.upright()) {
        return {W / 2 - 350, H - hint_room(layout) - 24 - 120, 700, 120};
    }
    // Clear of the sentence under the title, which starts at one and a half
    // large lines.
    if (layout.short_wide()) {
        return {W - 24 - 300, 8, 300, 64};
    }
    return {W - kSide - 360, 12, 360, 84};
}

EveryonePlaces everyone_places(const Layout& layout) {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const FontSizes f = layout.fonts;
    const int band_h = layout.upright() ? 120 : layout.short_wide() ? 72 : 96;
    const int band_y = H - hint_room(layout) - 16 - band_h;
    EveryonePlaces places;
    places.button_band = {kSide, band_y, W - 2 * kSide, band_h};
    // Two lines of small type for the heads ("마지막 회 맞힌 비율" wraps
    // where the columns are narrow).
    const int header_y = f.large * 3 / 2 + 4;
    places.header = {kSide, header_y, W - 2 * kSide, f.small * 12 / 5 + 12};
    // Rows as large as a button: one line of medium type with room, two
    // where upright (the columns are narrow there).
    const int row_h = layout.upright() ? f.medium * 2 + 24 : f.medium * 3 / 2 + 8;
    const int first = places.header.bottom() + 4;
    const int count = std::max(1, (band_y - 16 - first) / row_h);
    for (int i = 0; i < count; ++i) {
        places.rows.push_back({kSide, first + i * row_h, W - 2 * kSide, row_h});
    }
    return places;
}

std::array<relko::Rect, 4> everyone_cells(const relko::Rect& row) {
    // Shares of the width in hundredths: the name widest, the count's
    // narrow (a number).
    constexpr std::array<int, 4> kShares{32, 26, 16, 26};
    constexpr int kPadding = 12;
    std::array<relko::Rect, 4> cells;
    int x = row.x;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int w = i + 1 < cells.size() ? row.w * kShares[i] / 100 : row.right() - x;
        cells[i] = {x + kPadding, row.y, w - 2 * kPadding, row.h};
        x += w;
    }
    return cells;
}

int everyone_pages(const Layout& layout, int players) {
    const int per_page = static_cast<int>(everyone_places(layout).rows.size());
    return std::max(1, (players + per_page - 1) / per_page);
}

}  // namespace boramnip

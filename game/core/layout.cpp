#include "core/layout.h"

#include <algorithm>
#include <cmath>

namespace boramnip {

namespace {

constexpr int kWidestBoard = 1120;
constexpr int kBoardTop = 130;
constexpr int kOptionGap = 24;
constexpr int kBoardToOptions = 26;
constexpr int kBottomMargin = 40;
constexpr int kLowestBoard = 170;
constexpr int kLowestOption = 60;

// The upright stage: 900 wide, as the page scales it to a phone's width
// (390 CSS px wide makes a stage pixel 0.433 CSS px).
constexpr int kUprightWidth = 900;
constexpr int kUprightShortest = 1100;
constexpr int kUprightTallest = 2000;
constexpr int kUprightMargin = 30;
constexpr int kUprightBarHeight = 210;
constexpr int kUprightBoardTop = 16 + kUprightBarHeight + 20;
constexpr int kUprightBottomMargin = 30;
// Options take 11.5% of the stage's height each, so that they stay near
// 90 CSS px on phones; the board takes the rest.
constexpr int kUprightOptionShare = 115;  // thousandths of the height
constexpr int kUprightLowestOption = 130;
constexpr int kUprightTallestOption = 240;
// Type sizes of the upright stage from 1800 high on (phones): options 60
// (26 CSS px on a 390 phone), the header's numbers 46 (19.9 CSS px). A
// shorter stage (a tablet: 1200) is shown larger by the page and has
// shorter options, so its type shrinks with it: an option must hold two
// lines of a make-amount answer at 1.15 line height.
constexpr int kUprightFullTypeHeight = 1800;
constexpr FontSizes kUprightFonts{76, 60, 46};
constexpr FontSizes kUprightShortestFonts{60, 44, 36};

// The short wide stage: 1200 wide, as the page scales it to a phone on its
// side (844 CSS px wide makes a stage pixel 0.70 CSS px, 740 wide 0.65), so
// that the options stay near 70 CSS px high and their text above 22.
constexpr int kShortWideWidth = 1200;
constexpr int kShortWideLowest = 480;
constexpr int kShortWideTallest = 599;
// A viewport under this many CSS px high and at least 1.3 times as wide is
// a phone on its side.
constexpr int kShortViewport = 600;
constexpr int kShortWideMargin = 12;
constexpr int kShortWideBarTop = 10;
constexpr int kShortWideBarHeight = 76;
constexpr int kShortWideGap = 12;
constexpr int kShortWideOptionsWidth = 440;
// The row under the board for buttons of the play screen beside the
// options.
constexpr int kShortWideSlotHeight = 96;
constexpr int kShortWideSlots = 3;
// Options 36 (25 CSS px at 844 wide, 22 at 740), so that two lines of a
// make-amount answer fit an option; the header 30 (21 CSS px; 18.5).
constexpr FontSizes kShortWideFonts{50, 36, 30};

FontSizes upright_fonts(int height) {
    const int above =
        std::clamp(height - kUprightShortest, 0, kUprightFullTypeHeight - kUprightShortest);
    const int span = kUprightFullTypeHeight - kUprightShortest;
    const auto between = [&](int shortest, int full) {
        return shortest + (full - shortest) * above / span;
    };
    return {between(kUprightShortestFonts.large, kUprightFonts.large),
            between(kUprightShortestFonts.medium, kUprightFonts.medium),
            between(kUprightShortestFonts.small, kUprightFonts.small)};
}

// The board, its prompt inside it, and the options under it in `columns`,
// rows `option_height` high: the same for every orientation.
PlayLayout board_with_options(const relko::Rect& board, int option_count, int columns,
                              int option_height) {
    PlayLayout out;
    out.board = board;
    out.prompt = board.inflated(-56, -40);
    const int option_width = (board.w - kOptionGap * (columns - 1)) / columns;
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        out.options.push_back(
            relko::Rect{board.x + column * (option_width + kOptionGap),
                        board.bottom() + kBoardToOptions + row * (option_height + kOptionGap),
                        option_width, option_height});
    }
    return out;
}

PlayLayout lay_out_upright(const Layout& layout, int option_count, int columns) {
    const int width = layout.screen.width;
    const int height = layout.screen.height;
    const int board_width = width - 2 * kUprightMargin;
    columns = std::max(1, columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    const int option_height = std::clamp(height * kUprightOptionShare / 1000, kUprightLowestOption,
                                         kUprightTallestOption);
    const int options_height =
        option_count > 0 ? rows * option_height + kOptionGap * (rows - 1) : 0;
    const int board_height = std::max(
        height - kUprightBoardTop - kBoardToOptions - options_height - kUprightBottomMargin,
        kLowestBoard);

    return board_with_options(
        relko::Rect{kUprightMargin, kUprightBoardTop, board_width, board_height}, option_count,
        columns, option_height);
}

int short_wide_board_top() {
    return kShortWideBarTop + kShortWideBarHeight + kShortWideGap;
}

// The board on the left, the options in one column on the right from the
// board's top to the screen's bottom margin; each option as high as the
// column's share.
PlayLayout lay_out_short_wide(const Layout& layout, int option_count) {
    const int width = layout.screen.width;
    const int height = layout.screen.height;
    const int top = short_wide_board_top();
    const int bottom = height - kShortWideMargin;
    const int options_x = width - kShortWideMargin - kShortWideOptionsWidth;
    PlayLayout out;
    out.board = relko::Rect{kShortWideMargin, top, options_x - kShortWideGap - kShortWideMargin,
                            bottom - top};
    out.prompt = out.board.inflated(-24, -16);
    const int count = std::max(1, option_count);
    const int option_height = (bottom - top - kShortWideGap * (count - 1)) / count;
    for (int i = 0; i < option_count; ++i) {
        out.options.push_back(relko::Rect{options_x, top + i * (option_height + kShortWideGap),
                                          kShortWideOptionsWidth, option_height});
    }
    return out;
}

}  // namespace

relko::Rect Layout::top_bar() const {
    if (short_wide()) {
        return {kShortWideMargin, kShortWideBarTop, screen.width - 2 * kShortWideMargin,
                kShortWideBarHeight};
    }
    return {20, 16, screen.width - 40, upright() ? kUprightBarHeight : 96};
}

relko::Rect Layout::toast_band() const {
    // Over the header: the options and the money stay in sight.
    return top_bar();
}

std::vector<relko::Rect> Layout::extra_button_slots() const {
    if (!short_wide()) {
        return {};
    }
    // Along the board's foot, inside it: the board's pictures keep the
    // rest (lay_out_pictures leaves this band free).
    const PlayLayout play = lay_out_short_wide(*this, OPTION_COUNT);
    const int inner = play.board.w - 2 * kShortWideGap;
    const int w = (inner - kShortWideGap * (kShortWideSlots - 1)) / kShortWideSlots;
    std::vector<relko::Rect> slots;
    for (int i = 0; i < kShortWideSlots; ++i) {
        slots.push_back(relko::Rect{play.board.x + kShortWideGap + i * (w + kShortWideGap),
                                    play.board.bottom() - kShortWideGap - kShortWideSlotHeight, w,
                                    kShortWideSlotHeight});
    }
    return slots;
}

Layout layout_for_screen(ScreenSize screen) {
    if (screen.width >= screen.height) {
        if (screen.height < kShortViewport) {
            return Layout{screen, kShortWideFonts, Orientation::ShortWide};
        }
        return Layout{screen, font_sizes_for_height(screen.height), Orientation::Landscape};
    }
    return Layout{screen, upright_fonts(screen.height), Orientation::Upright};
}

ScreenSize drawing_size_for_viewport(ScreenSize landscape, double viewport_width,
                                     double viewport_height) {
    if (!std::isfinite(viewport_width) || !std::isfinite(viewport_height) || viewport_width <= 0 ||
        viewport_height <= 0) {
        return landscape;
    }
    if (viewport_width >= viewport_height) {
        if (viewport_height >= kShortViewport || viewport_width * 10 < viewport_height * 13) {
            return landscape;
        }
        const double height = std::round(kShortWideWidth * viewport_height / viewport_width);
        return {kShortWideWidth, static_cast<int>(std::clamp(height, double{kShortWideLowest},
                                                             double{kShortWideTallest}))};
    }
    const double height = std::round(kUprightWidth * viewport_height / viewport_width);
    return {kUprightWidth, static_cast<int>(std::clamp(height, double{kUprightShortest},
                                                       double{kUprightTallest}))};
}

PlayLayout lay_out_play(const Layout& layout, int option_count, int columns, bool tall) {
    if (layout.upright()) {
        return lay_out_upright(layout, option_count, columns);
    }
    if (layout.short_wide()) {
        return lay_out_short_wide(layout, option_count);
    }
    const int width = layout.screen.width;
    const int height = layout.screen.height;
    const int board_width = std::min(kWidestBoard, width - 80);
    const int board_x = relko::floor_div(width - board_width, 2);
    columns = std::max(1, columns);
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    const int tallest_option = tall ? 96 : 126;
    const int tallest_board = tall ? 460 : 380;

    const int space = height - kBoardTop - kBoardToOptions - kBottomMargin;
    int option_height = (space - kLowestBoard - kOptionGap * (rows - 1)) / rows;
    option_height = std::clamp(option_height, kLowestOption, tallest_option);
    const int options_height = rows * option_height + kOptionGap * (rows - 1);
    const int board_height =
        std::max(std::min(space - options_height, tallest_board), kLowestBoard);

    return board_with_options(relko::Rect{board_x, kBoardTop, board_width, board_height},
                              option_count, columns, option_height);
}

namespace {

double aspect_of(const std::vector<double>& aspects, int index) {
    if (index < 0 || index >= static_cast<int>(aspects.size()) || !(aspects[index] > 0.0)) {
        return 1.0;
    }
    return std::min(aspects[index], 4.0);
}

// The sum over the rows of the tallest picture's aspect in each.
double stacked_aspect(const std::vector<double>& aspects, int count, int columns) {
    double total = 0.0;
    for (int first = 0; first < count; first += columns) {
        double tallest = 0.0;
        for (int i = first; i < std::min(count, first + columns); ++i) {
            tallest = std::max(tallest, aspect_of(aspects, i));
        }
        total += tallest;
    }
    return total;
}

}  // namespace

PictureGrid lay_out_pictures(const Layout& layout, const relko::Rect& board, int count,
                             const std::vector<double>& aspects) {
    count = std::max(1, count);
    const int room_w = board.w - 40;
    // A short wide board keeps its foot for the play screen's buttons.
    const int room_h =
        board.h - 32 - (layout.short_wide() ? kShortWideSlotHeight + kShortWideGap : 0);
    if (!layout.wraps_pictures()) {
        const int per_picture = (room_w - kPictureGap * (count - 1)) / count;
        return {std::max(std::min(per_picture, room_h), 48), count};
    }
    PictureGrid best{0, count};
    // From one row down: another row must make the pictures a tenth larger,
    // so that a few pieces read as a line of money, not a column.
    for (int columns = count; columns >= 1; --columns) {
        const int rows = (count + columns - 1) / columns;
        const int by_width = (room_w - kPictureGap * (columns - 1)) / columns;
        const int by_height = static_cast<int>((room_h - kPictureGap * (rows - 1)) /
                                               stacked_aspect(aspects, count, columns));
        const int size = std::min(by_width, by_height);
        if (best.size == 0 || size * 10 > best.size * 11) {
            best = {size, columns};
        }
    }
    best.size = std::max(best.size, 48);
    return best;
}

void picture_rows_into(std::vector<PictureRow>& rows, const Layout& layout, const PictureGrid& grid,
                       const relko::Rect& board, int count, const std::vector<double>& aspects) {
    rows.clear();
    if (count <= 0) {
        return;
    }
    if (!layout.wraps_pictures()) {
        rows.push_back({board, count});
        return;
    }
    const int columns = std::max(1, grid.columns);
    for (int first = 0; first < count; first += columns) {
        const int in_row = std::min(columns, count - first);
        double tallest = 0.0;
        for (int i = first; i < first + in_row; ++i) {
            tallest = std::max(tallest, aspect_of(aspects, i));
        }
        rows.push_back({relko::Rect{board.x, 0, board.w,
                                    std::max(1, static_cast<int>(std::ceil(grid.size * tallest)))},
                        in_row});
    }
    int block = kPictureGap * (static_cast<int>(rows.size()) - 1);
    for (const PictureRow& row : rows) {
        block += row.band.h;
    }
    const int room = board.h - (layout.short_wide() ? kShortWideSlotHeight + kShortWideGap : 0);
    int y = board.y + relko::floor_div(room - block, 2);
    for (PictureRow& row : rows) {
        row.band.y = y;
        y += row.band.h + kPictureGap;
    }
}

}  // namespace boramnip

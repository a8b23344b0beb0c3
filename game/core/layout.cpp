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

}  // namespace

relko::Rect Layout::top_bar() const {
    return {20, 16, screen.width - 40, upright() ? kUprightBarHeight : 96};
}

relko::Rect Layout::toast_band() const {
    if (upright()) {
        // Over the header: the options and the money stay in sight.
        return top_bar();
    }
    return {0, screen.height - 104, screen.width, 104};
}

Layout layout_for_screen(ScreenSize screen) {
    if (screen.width >= screen.height) {
        return Layout{screen, font_sizes_for_height(screen.height), Orientation::Landscape};
    }
    return Layout{screen, upright_fonts(screen.height), Orientation::Upright};
}

ScreenSize drawing_size_for_viewport(ScreenSize landscape, double viewport_width,
                                     double viewport_height) {
    if (!std::isfinite(viewport_width) || !std::isfinite(viewport_height) || viewport_width <= 0 ||
        viewport_height <= 0 || viewport_width >= viewport_height) {
        return landscape;
    }
    const double height = std::round(kUprightWidth * viewport_height / viewport_width);
    return {kUprightWidth, static_cast<int>(std::clamp(height, double{kUprightShortest},
                                                       double{kUprightTallest}))};
}

PlayLayout lay_out_play(const Layout& layout, int option_count, int columns, bool tall) {
    if (layout.upright()) {
        return lay_out_upright(layout, option_count, columns);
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
    const int room_h = board.h - 32;
    if (!layout.upright()) {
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
    if (!layout.upright()) {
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
    int y = board.y + relko::floor_div(board.h - block, 2);
    for (PictureRow& row : rows) {
        row.band.y = y;
        y += row.band.h + kPictureGap;
    }
}

}  // namespace boramnip

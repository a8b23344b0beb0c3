#include "layout.h"

#include <algorithm>

namespace boramnip {

namespace {

constexpr int kWidestBoard = 1120;
constexpr int kBoardTop = 130;
constexpr int kOptionGap = 24;
constexpr int kBoardToOptions = 26;
constexpr int kBottomMargin = 40;
constexpr int kLowestBoard = 170;
constexpr int kLowestOption = 60;

}  // namespace

Layout layout_for_screen(ScreenSize screen) {
    return Layout{screen, font_sizes_for_height(screen.height)};
}

PlayLayout lay_out_play(const Layout& layout, int option_count, int columns, bool tall) {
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

    PlayLayout out;
    out.board = relko::Rect{board_x, kBoardTop, board_width, board_height};
    out.prompt = out.board.inflated(-56, -40);
    const int option_width = (board_width - kOptionGap * (columns - 1)) / columns;
    for (int i = 0; i < option_count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        out.options.push_back(
            relko::Rect{board_x + column * (option_width + kOptionGap),
                        out.board.bottom() + kBoardToOptions + row * (option_height + kOptionGap),
                        option_width, option_height});
    }
    return out;
}

}  // namespace boramnip

/*
 * Draws a banknote or coin shape with its amount written on it, on a surface of its own that the
 * caller owns. The value picks the shape, the shape sets the room for the label, and label_font
 * finds a size for that room.
 */
#include "sdl/money_piece.h"

#include "content/constants.h"
#include "content/levels.h"
#include "platform/fonts.h"
#include "shared/draw_text.h"

#include <algorithm>
#include <string>

namespace boramnip {

namespace {

constexpr int kSmallestLabel = 8;

bool is_note(int value) {
    return value >= 1000;
}

// The label at the largest size, up to 40% of the shape's height, that
// fits in the inner width.
std::unique_ptr<relko::Font> label_font(const std::string& label, int width, int height) {
    // Starting at no less than kSmallestLabel makes the loop end: size counts down and meets it
    // exactly. A height of 100 starts at 40, a height of 15 at 8. At the smallest size the label
    // is taken even if too wide.
    for (int size = std::max(kSmallestLabel, height * 2 / 5);; --size) {
        auto font = load_ui_font(size);
        if (size == kSmallestLabel || font->measure(label) <= width) {
            return font;
        }
    }
}

}  // namespace

relko::SurfacePtr make_money_piece(int value, int max_size) {
    if (max_size <= 0) {
        return nullptr;
    }
    const bool note = is_note(value);
    const int w = max_size;
    const int h = note ? std::max(1, max_size / 2) : max_size;
    relko::SurfacePtr piece(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!piece) {
        return nullptr;
    }
    SDL_FillRect(piece.get(), nullptr, SDL_MapRGBA(piece->format, 0, 0, 0, 0));
    const relko::Rect shape{0, 0, w, h};
    // Half the height as radius turns the square into a circle.
    const int radius = note ? h / 6 : h / 2;
    const int border = std::max(1, max_size / 48);
    relko::draw_panel(piece.get(), shape, note ? COLORS.PANEL : COLORS.LIGHT_GRAY,
                      note ? COLORS.HEADER : COLORS.DARK_GRAY, radius, border);
    const std::string label = won_text(value);
    // A coin's round edge leaves about 70% of its width for the text.
    const int room = note ? w - 2 * (border + w / 12) : w * 7 / 10;
    const auto font = label_font(label, room, h);
    relko::blit_text_centered(piece.get(), *font, label, COLORS.BLACK, w / 2, h / 2);
    SDL_SetSurfaceBlendMode(piece.get(), SDL_BLENDMODE_BLEND);
    return piece;
}

}  // namespace boramnip

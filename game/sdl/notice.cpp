/*
 * Wraps texts that may hold file paths and draws them centred, alone or on a panel. pieces cuts a
 * text where it may break, wrap_with_paths joins the pieces into lines greedily, and the drawing
 * functions stack those lines with a fixed gap. draw_notice wraps once to learn the panel's
 * height, then lets draw_path_lines wrap again to draw.
 */
#include "sdl/notice.h"

#include "content/constants.h"
#include "shared/senior_helpers.h"

namespace boramnip {

namespace {

constexpr int kLineGap = 6;
constexpr int kPadding = 18;

// The pieces a line may break between: words, and folders of a path.
std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' || text[i] == '\\') {
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        } else if (text[i] == ' ') {
            // The space stays with the piece before it; a break drops it.
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
    return out;
}

std::string without_trailing_space(std::string line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// The gap lies between lines only, so the last one is taken off: three lines with a line skip of
// 20 take 3 * 26 - 6 = 72.
int block_height(std::size_t lines, const relko::Font& font) {
    return lines == 0 ? 0 : static_cast<int>(lines) * (font.line_skip() + kLineGap) - kLineGap;
}

std::vector<std::string> wrapped_all(const std::vector<std::string>& lines, const relko::Font& font,
                                     int width) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        for (std::string& part : wrap_with_paths(line, font, width)) {
            out.push_back(std::move(part));
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> wrap_with_paths(std::string_view text, const relko::Font& font,
                                         int width) {
    std::vector<std::string> lines;
    std::string current;
    for (const std::string_view piece : pieces(text)) {
        std::string candidate = current;
        candidate += piece;
        // Measured without the trailing space, since a break would drop it; otherwise a word that
        // just fits would move down. An empty line takes any piece, so one that is too wide stands
        // alone with no blank line before it.
        if (current.empty() || font.measure(without_trailing_space(candidate)) <= width) {
            current = std::move(candidate);
        } else {
            lines.push_back(without_trailing_space(std::move(current)));
            current = std::string(piece);
        }
    }
    // The last line is pushed without a check, so an empty text still gives one empty line and
    // takes up its height.
    lines.push_back(without_trailing_space(std::move(current)));
    return lines;
}

int draw_path_lines(SDL_Surface* screen, const std::vector<std::string>& lines,
                    const relko::Font& font, relko::Color color, const relko::Rect& box) {
    const std::vector<std::string> all = wrapped_all(lines, font, box.w);
    int y = box.y;
    for (const std::string& line : all) {
        relko::blit_text_at(screen, font, line, color,
                            box.centerx() - relko::floor_div(font.measure(line), 2), y);
        y += font.line_skip() + kLineGap;
    }
    // The loop moves y one gap past the last line; the returned height leaves that gap out.
    return block_height(all.size(), font);
}

void draw_notice(SDL_Surface* screen, const std::vector<std::string>& lines,
                 const relko::Font& font, int width, int cx, int cy) {
    const int inner = width - 2 * kPadding;
    const int height = block_height(wrapped_all(lines, font, inner).size(), font) + 2 * kPadding;
    const relko::Rect panel = relko::Rect::centered_at(cx, cy, width, height);
    relko::draw_panel(screen, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18, 2);
    draw_path_lines(screen, lines, font, COLORS.BLACK,
                    panel.inflated(-2 * kPadding, -2 * kPadding));
}

}  // namespace boramnip

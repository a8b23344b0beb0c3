/*
 * Draws the menu, top bar, feedback toast, end screens and scrolling guide onto an SDL surface,
 * with texts from the caller or the language manager. The draw calls do nothing while painting_ is
 * off; otherwise they take a landscape arrangement or an upright one, which wraps its longer
 * texts. They share layout_ and the three fonts, and set_layout renews these together with the
 * veil and wrap caches that depend on them. Both end screens go through one painter, which whitens
 * the surface before its texts go on.
 */
#include "sdl/ui.h"

#include "content/constants.h"
#include "platform/fonts.h"
#include "records/records_texts.h"
#include "shared/senior_helpers.h"

#include <algorithm>
#include <string_view>

namespace boramnip {

using relko::blit_text_at;
using relko::blit_text_centered;
using relko::Color;
using relko::Rect;

namespace {

// The left edge comes from the measured width: a text 100 pixels wide with right = 1240 starts at
// x = 1140.
void blit_text_top_right(SDL_Surface* screen, const relko::Font& font, const std::string& text,
                         Color color, int right, int y, relko::PanelInside* on = nullptr) {
    blit_text_at(screen, font, text, color, right - font.measure(text), y, on);
}

// What SDL's blend of a white veil with the alpha makes of the pixel value,
// worked out on one row as wide as the screen (the blend goes row by row), or
// nothing if the row does not come out as one colour.
std::optional<Uint32> veiled_pixel(const SDL_Surface* screen, Uint32 under, Uint8 alpha) {
    // The row has the screen's own pixel format, so the value read back can be used directly to
    // fill the screen.
    const relko::SurfacePtr row(
        SDL_CreateRGBSurfaceWithFormat(0, screen->w, 1, 32, screen->format->format));
    // Same format and blend settings as the full veil in lay_veil, so that the trial stands for
    // the real blend.
    const relko::SurfacePtr veil(
        SDL_CreateRGBSurfaceWithFormat(0, screen->w, 1, 32, SDL_PIXELFORMAT_RGB888));
    if (!row || !veil) {
        return std::nullopt;
    }
    SDL_FillRect(row.get(), nullptr, under);
    SDL_FillRect(veil.get(), nullptr, SDL_MapRGB(veil->format, 255, 255, 255));
    // RGB888 has no alpha channel, so SDL would copy the veil opaquely without this mode and the
    // alpha below would have no effect.
    SDL_SetSurfaceBlendMode(veil.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(veil.get(), alpha);
    if (SDL_BlitSurface(veil.get(), nullptr, row.get(), nullptr) != 0) {
        return std::nullopt;
    }
    return relko::uniform_pixel(row.get());
}

}  // namespace

// The surface and the language manager are kept by pointer and must outlive their use here. The
// fonts are loaded from layout_, not from the parameter, so layout_ has to be initialised before
// them.
UIRenderer::UIRenderer(SDL_Surface* screen_surface, const LanguageManager& language_manager,
                       const Layout& layout)
    : layout_(layout),
      screen(screen_surface),
      lang(&language_manager),
      font_large(load_ui_font(layout_.fonts.large)),
      font_medium(load_ui_font(layout_.fonts.medium)),
      font_small(load_ui_font(layout_.fonts.small)) {}

void UIRenderer::set_layout(const Layout& layout) {
    // An equal layout keeps the fonts and all caches, so repeated calls with the same one cost
    // only the comparison.
    if (layout == layout_) {
        return;
    }
    // Copied before layout_ is overwritten; the comparison below would otherwise find the new
    // sizes equal to themselves and keep the old fonts.
    const FontSizes old = layout_.fonts;
    layout_ = layout;
    if (old != layout_.fonts) {
        font_large = load_ui_font(layout_.fonts.large);
        font_medium = load_ui_font(layout_.fonts.medium);
        font_small = load_ui_font(layout_.fonts.small);
    }
    // The veil has the old layout's size, and the wrapped guide the old width and font. The
    // guide's own reuse test compares only the source lines, so it would not notice a new width
    // without this clearing.
    veil_.reset();
    veiled_color_.reset();
    plain_under_.reset();
    guide_wrapped_.clear();
}

// The title hangs from a quarter of the height and the hints are measured up from the bottom. With
// H = 1280 the title is centred at 320, the subtitle box starts at 390, the two wrapped hints at
// 810 and 980, and the last hint is centred at 1170. Each wrapped box has room for two lines and 8
// pixels more.
void UIRenderer::draw_upright_menu() {
    const int W = layout_.screen.width;
    const int H = layout_.screen.height;
    const int inner = W - 80;
    blit_text_centered(screen, *font_large, lang->get_title(), COLORS.BLACK, W / 2, H / 4);
    relko::draw_wrapped_text(screen, lang->get_subtitle(), *font_medium, COLORS.DARK_GRAY,
                             Rect{40, H / 4 + 70, inner, 2 * font_medium->line_skip() + 8});
    relko::draw_wrapped_text(screen, lang->text("press_space"), *font_medium, COLORS.BLACK,
                             Rect{40, H - 470, inner, 2 * font_medium->line_skip() + 8});
    relko::draw_wrapped_text(screen, lang->text("controls"), *font_small, COLORS.DARK_GRAY,
                             Rect{40, H - 300, inner, 2 * font_small->line_skip() + 8});
    blit_text_centered(screen, *font_small, lang->text("press_i"), COLORS.DARK_GRAY, W / 2,
                       H - 110);
}

void UIRenderer::draw_upright_top_bar(const Lines& left_lines,
                                      const std::optional<std::string>& center_line,
                                      const std::optional<Lines>& right_lines,
                                      relko::PanelInside& bar_inside) {
    // Two rows: the numbers (level and question left, score right), then
    // the instruction across the whole bar.
    const Rect bar = top_bar_rect();
    const int W = layout_.screen.width;
    const int step = font_small->line_skip();
    int y = bar.y + 12;
    for (const auto& line : left_lines) {
        blit_text_at(screen, *font_small, line, COLORS.BLACK, 44, y, &bar_inside);
        y += step;
    }
    if (right_lines) {
        // Back to the first row, so that the right lines stand level with the left ones.
        y = bar.y + 12;
        for (const auto& line : *right_lines) {
            blit_text_top_right(screen, *font_small, line, COLORS.BLACK, W - 44, y, &bar_inside);
            y += step;
        }
    }
    if (center_line && !center_line->empty()) {
        // Room for two small-font rows is left above, whatever the number of lines passed. With
        // bar.y = 20 and step = 40 the rows start at 32 and 72 and the instruction at 112; a third
        // line on either side would start there too.
        const int line_y = bar.y + 12 + 2 * step;
        relko::draw_wrapped_text(screen, *center_line, *font_medium, COLORS.HEADER,
                                 Rect{bar.x + 16, line_y, bar.w - 32, bar.bottom() - 8 - line_y}, 8,
                                 relko::Align::Center, &bar_inside);
    }
}

void UIRenderer::draw_upright_guide(const Lines& guide_lines, int scroll_offset) {
    const int W = layout_.screen.width;
    const int H = layout_.screen.height;
    // Wrapping measures text, so the result is kept until the source lines change or set_layout
    // clears it.
    if (guide_wrapped_.empty() || guide_wrapped_from_ != guide_lines) {
        guide_wrapped_.clear();
        guide_wrapped_from_ = guide_lines;
        for (const auto& line : guide_lines) {
            if (line.empty()) {
                // An empty line stays as one empty entry, which keeps the gap between paragraphs.
                guide_wrapped_.emplace_back();
                continue;
            }
            // The text starts at x = 42, so W - 84 leaves the same margin on the right.
            for (auto& part : relko::wrap_text(line, *font_small, W - 84)) {
                guide_wrapped_.push_back(std::move(part));
            }
        }
    }
    relko::draw_wrapped_text(screen, lang->text("guide_title"), *font_large, COLORS.BLACK,
                             Rect{40, 20, W - 80, 2 * font_large->line_skip()});
    const int top = 40 + 2 * font_large->line_skip();
    const int hint_top = H - 2 * font_small->line_skip() - 30;
    const int step = font_small->line_skip();
    // One scroll unit is one wrapped line here, not one source line. With step = 40 and
    // scroll_offset = 3 the first line starts 120 pixels above top, and the fourth is the first
    // one drawn.
    int y = top - scroll_offset * step;
    for (const auto& line : guide_wrapped_) {
        // Only lines that fit wholly between the title and the hint are drawn, so none is cut or
        // runs into either text.
        if (top <= y && y + step <= hint_top) {
            blit_text_at(screen, *font_small,
                         line.empty() ? std::string_view(" ") : std::string_view(line),
                         COLORS.BLACK, 42, y);
        }
        y += step;
    }
    relko::draw_wrapped_text(screen, lang->text("press_esc"), *font_small, COLORS.DARK_GRAY,
                             Rect{40, hint_top, W - 80, H - 20 - hint_top});
}

void UIRenderer::draw_menu() {
    if (!painting_) {
        return;
    }
    if (layout_.upright()) {
        draw_upright_menu();
        return;
    }
    const int W = layout_.screen.width;
    const int H = layout_.screen.height;
    blit_text_centered(screen, *font_large, lang->get_title(), COLORS.BLACK, W / 2, 120);
    blit_text_centered(screen, *font_medium, lang->get_subtitle(), COLORS.DARK_GRAY, W / 2, 190);
    blit_text_centered(screen, *font_medium, lang->text("press_space"), COLORS.BLACK, W / 2,
                       H - 170);
    blit_text_centered(screen, *font_small, lang->text("controls"), COLORS.DARK_GRAY, W / 2,
                       H - 120);
    blit_text_centered(screen, *font_small, lang->text("press_i"), COLORS.DARK_GRAY, W / 2, H - 85);
    blit_text_centered(screen, *font_small, records_text::MENU_HINT, COLORS.DARK_GRAY, W / 2,
                       H - 45);
}

void UIRenderer::draw_top_bar(const Lines& left_lines,
                              const std::optional<std::string>& center_line,
                              const std::optional<Lines>& right_lines) {
    if (!painting_) {
        return;
    }
    const int W = layout_.screen.width;
    // The panel goes down before any text, and what it returns is handed to each text drawn on the
    // bar.
    relko::PanelInside inside = relko::draw_panel(screen, top_bar_rect(), COLORS.WHITE,
                                                  COLORS.PANEL_BORDER, kTopBarRadius, 2);
    if (layout_.upright()) {
        draw_upright_top_bar(left_lines, center_line, right_lines, inside);
        return;
    }
    int y = 30;
    for (const auto& line : left_lines) {
        blit_text_at(screen, *font_small, line, COLORS.BLACK, 40, y, &inside);
        y += 30;
    }
    if (center_line && !center_line->empty()) {
        blit_text_centered(screen, *font_medium, *center_line, COLORS.HEADER, W / 2, 54, &inside);
    }
    // An empty center line is skipped like an absent one, while the right lines restart at the
    // first row's y.
    if (right_lines) {
        y = 30;
        for (const auto& line : *right_lines) {
            blit_text_top_right(screen, *font_small, line, COLORS.BLACK, W - 40, y, &inside);
            y += 30;
        }
    }
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
    if (!painting_) {
        return;
    }
    if (layout_.upright()) {
        // Over the header, wrapped to its width: never over an option.
        const Rect band = feedback_panel(text).rect;
        relko::PanelInside inside =
            relko::draw_panel(screen, band, COLORS.WHITE, color, kToastRadius, 3);
        relko::draw_wrapped_text(screen, text, *font_medium, color, band.inflated(-40, -20), 8,
                                 relko::Align::Center, &inside);
        return;
    }
    // The same centre as in feedback_panel; both must change together or the text leaves the
    // middle of its box.
    const int cx = layout_.screen.width / 2;
    const int cy = layout_.screen.height - 52;
    relko::PanelInside inside =
        relko::draw_panel(screen, feedback_panel(text).rect, COLORS.WHITE, color, kToastRadius, 3);
    blit_text_centered(screen, *font_medium, text, color, cx, cy, &inside);
}

// Gives the toast's shape without drawing it. The upright band is fixed by the layout whatever the
// text, while the landscape box grows with the text's measured width.
relko::RoundedRect UIRenderer::feedback_panel(const std::string& text) const {
    if (layout_.upright()) {
        return {layout_.toast_band(), kToastRadius};
    }
    const Rect box = Rect::centered_at(layout_.screen.width / 2, layout_.screen.height - 52,
                                       font_medium->measure(text), font_medium->height());
    return {box.inflated(36, 20), kToastRadius};
}

void UIRenderer::lay_veil(Uint8 alpha) {
    // The end screens are drawn over the plain background: one fill of the
    // colour that SDL's blend makes of it (worked out once per colour and
    // alpha) gives the same pixels as blending the veil over each of them.
    std::optional<Uint32> plain = plain_under_;
    // The pending fill counts for one veil only: it is taken here and carried out below, either
    // merged into the veiled colour or as a plain fill.
    plain_under_.reset();
    // The veil covers the layout's size, so a single fill of the whole surface equals it only when
    // the two sizes agree.
    if (relko::draw_shortcuts() && screen->w == layout_.screen.width &&
        screen->h == layout_.screen.height) {
        // Without a pending fill the surface itself is examined, and the shortcut applies only if
        // it is all one pixel value.
        if (const auto under = plain ? plain : relko::uniform_pixel(screen)) {
            if (!veiled_color_ || veiled_color_->under != *under || veiled_color_->alpha != alpha) {
                // A trial that gave nothing is stored too, so it is not repeated for the same
                // colour and alpha; such calls go on to the full blend.
                veiled_color_ = VeiledColor{*under, alpha, veiled_pixel(screen, *under, alpha)};
            }
            if (veiled_color_->result) {
                relko::fill_rect(screen, nullptr, *veiled_color_->result);
                return;
            }
        }
    }
    // The blend mixes with what the surface holds, so the pending background has to be there
    // first.
    if (plain) {
        relko::fill_rect(screen, nullptr, *plain);
    }
    if (!veil_) {
        veil_.reset(SDL_CreateRGBSurfaceWithFormat(0, layout_.screen.width, layout_.screen.height,
                                                   32, SDL_PIXELFORMAT_RGB888));
        // Without a veil surface the background stays as it is, and the caller still draws its
        // texts.
        if (!veil_) {
            return;
        }
        SDL_FillRect(veil_.get(), nullptr, SDL_MapRGB(veil_->format, 255, 255, 255));
        SDL_SetSurfaceBlendMode(veil_.get(), SDL_BLENDMODE_BLEND);
    }
    // Set on each call, because the one kept veil serves end screens of different alpha.
    SDL_SetSurfaceAlphaMod(veil_.get(), alpha);
    SDL_BlitSurface(veil_.get(), nullptr, screen, nullptr);
}

void UIRenderer::paint_end_screen(const EndScreen& layout, const Lines& summary_lines) {
    const int W = layout_.screen.width;
    const int H = layout_.screen.height;
    // Before the texts, which the veil would otherwise whiten as well.
    lay_veil(layout.veil_alpha);
    // The upright stage's larger type needs the lines further apart.
    const int spread = layout_.upright() ? 2 : 1;
    blit_text_centered(screen, *font_large, lang->text(layout.title_key), COLORS.SUCCESS, W / 2,
                       H / 2 + spread * layout.title_dy);
    // For the level screen in landscape with H = 720, the title is centred at 280, summary lines
    // at 340, 382 and 424, and the hint at 470. The upright spread doubles the title and
    // first-line offsets, and the hint there follows the last line instead of using hint_dy.
    int y = H / 2 + spread * layout.first_line_dy;
    for (const auto& line : summary_lines) {
        blit_text_centered(screen, *font_medium, line, COLORS.BLACK, W / 2, y);
        y += layout_.upright() ? font_medium->line_skip() : 42;
    }
    if (layout_.upright()) {
        // The hint is wider than the stage at this size: wrapped below the score.
        const int top = y + font_small->line_skip();
        relko::draw_wrapped_text(screen, lang->text(layout.hint_key), *font_small, COLORS.DARK_GRAY,
                                 Rect{40, top, W - 80, 2 * font_small->line_skip() + 8});
        return;
    }
    blit_text_centered(screen, *font_small, lang->text(layout.hint_key), COLORS.DARK_GRAY, W / 2,
                       H / 2 + layout.hint_dy);
}

void UIRenderer::draw_level_complete(const Lines& summary_lines) {
    if (!painting_) {
        return;
    }
    paint_end_screen({215, "complete", -80, -20, "next_level", 110}, summary_lines);
}

void UIRenderer::draw_game_complete(const Lines& summary_lines) {
    if (!painting_) {
        return;
    }
    paint_end_screen({225, "all_complete", -70, -10, "menu", 115}, summary_lines);
}

void UIRenderer::draw_guide(const Lines& guide_lines, int scroll_offset) {
    if (!painting_) {
        return;
    }
    if (layout_.upright()) {
        draw_upright_guide(guide_lines, scroll_offset);
        return;
    }
    const int W = layout_.screen.width;
    const int H = layout_.screen.height;
    blit_text_centered(screen, *font_large, lang->text("guide_title"), COLORS.BLACK, W / 2, 54);
    // Lines never closer than the font's own line skip: a fixed 24-pixel
    // step would overlap every line at the small type size and make the
    // guide unreadable.
    const int step = std::max(24, font_small->line_skip());
    int y = 110 - scroll_offset * step;
    for (const auto& line : guide_lines) {
        // The test is on the line's y alone. With step = 24 and scroll_offset = 2 the first line
        // would be at 62 and is skipped, and the second at 86 is drawn. Skipped lines still
        // advance y, so the rest keep their places.
        if (80 <= y && y <= H - 60) {
            blit_text_at(screen, *font_small,
                         line.empty() ? std::string_view(" ") : std::string_view(line),
                         COLORS.BLACK, 42, y);
        }
        y += step;
    }
    blit_text_centered(screen, *font_small, lang->text("press_esc"), COLORS.DARK_GRAY, W / 2,
                       H - 26);
}

}  // namespace boramnip

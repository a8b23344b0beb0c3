// Draws every screen that is not the play board: menu, header bar, feedback
// toast, end-of-level and end-of-game screens, and the guide.
#pragma once

#include "content/constants.h"
#include "content/language.h"
#include "core/layout.h"
#include "shared/font.h"
#include "shared/geometry.h"
#include "shared/sdl_ptrs.h"
#include "shared/senior_helpers.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boramnip {

using Lines = std::vector<std::string>;

class UIRenderer {
  public:
    // Places and type sizes from the layout.
    UIRenderer(SDL_Surface* screen, const LanguageManager& language_manager, const Layout& layout);

  private:
    Layout layout_;

  public:
    SDL_Surface* screen;
    const LanguageManager* lang;
    std::unique_ptr<relko::Font> font_large;
    std::unique_ptr<relko::Font> font_medium;
    std::unique_ptr<relko::Font> font_small;

    // The six screen parts; none paints while painting is off (the browser
    // page shows those texts itself).
    void draw_menu();
    void draw_top_bar(const Lines& left_lines, const std::optional<std::string>& center_line,
                      const std::optional<Lines>& right_lines);
    void draw_feedback(const std::string& text, relko::Color color);
    void draw_level_complete(const Lines& summary_lines);
    void draw_game_complete(const Lines& summary_lines);
    void draw_guide(const Lines& guide_lines, int scroll_offset);

    // The next end screen's veil lies over a screen of this one pixel value,
    // not yet filled: it fills the veiled colour in one go.
    void veil_plain_background(Uint32 pixel) { plain_under_ = pixel; }

    void set_painting(bool on) { painting_ = on; }
    bool painting() const { return painting_; }
    // Another screen size or shape: places, type sizes and fonts follow.
    void set_layout(const Layout& layout);

    // The header bar's panel.
    static constexpr int kTopBarRadius = 18;
    relko::Rect top_bar_rect() const { return layout_.top_bar(); }
    // The toast's panel for this text, which draw_feedback paints opaquely.
    static constexpr int kToastRadius = 14;
    relko::RoundedRect feedback_panel(const std::string& text) const;

  private:
    // Where the end-of-level and end-of-game screens put their texts,
    // relative to the screen's centre line.
    struct EndScreen {
        Uint8 veil_alpha;
        const char* title_key;
        int title_dy;
        int first_line_dy;
        const char* hint_key;
        int hint_dy;
    };
    void paint_end_screen(const EndScreen& layout, const Lines& summary_lines);
    // The upright screens: each text wrapped into the stage's width.
    void draw_upright_menu();
    void draw_upright_top_bar(const Lines& left_lines,
                              const std::optional<std::string>& center_line,
                              const std::optional<Lines>& right_lines,
                              relko::PanelInside& bar_inside);
    void draw_upright_guide(const Lines& guide_lines, int scroll_offset);
    void lay_veil(Uint8 alpha);

    std::optional<Uint32> plain_under_;
    bool painting_ = true;
    Lines guide_wrapped_;  // the guide's lines wrapped for an upright stage
    Lines guide_wrapped_from_;
    relko::SurfacePtr veil_;
    struct VeiledColor {
        Uint32 under;
        Uint8 alpha;
        std::optional<Uint32> result;
    };
    std::optional<VeiledColor> veiled_color_;
};

}  // namespace boramnip

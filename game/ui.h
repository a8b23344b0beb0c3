// Draws every screen that is not the play board: menu, header bar, feedback
// toast, end-of-level and end-of-game screens, and the guide.
#pragma once

#include "font.h"
#include "geometry.h"
#include "language.h"
#include "sdl_ptrs.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boramnip {

using Lines = std::vector<std::string>;

class UIRenderer {
  public:
    UIRenderer(SDL_Surface* screen, const LanguageManager& language_manager);

    SDL_Surface* screen;
    const LanguageManager* lang;
    std::unique_ptr<relko::Font> font_large;
    std::unique_ptr<relko::Font> font_medium;
    std::unique_ptr<relko::Font> font_small;

    // The six drawing operations are replaceable on each renderer object
    // (the browser build captures instead of drawing); callers always go
    // through these members.
    std::function<void()> draw_menu;
    std::function<void(const Lines& left_lines, const std::optional<std::string>& center_line,
                       const std::optional<Lines>& right_lines)>
        draw_top_bar;
    std::function<void(const std::string& text, relko::Color color)> draw_feedback;
    std::function<void(const Lines& summary_lines, bool is_last_level)> draw_level_complete;
    std::function<void(const Lines& summary_lines)> draw_game_complete;
    std::function<void(int scroll_offset)> draw_license;

    // The renderer's own drawing, behind the replaceable members.
    void paint_menu();
    void paint_top_bar(const Lines& left_lines, const std::optional<std::string>& center_line,
                       const std::optional<Lines>& right_lines);
    void paint_feedback(const std::string& text, relko::Color color);
    void paint_level_complete(const Lines& summary_lines, bool is_last_level);
    void paint_game_complete(const Lines& summary_lines);
    void paint_license(int scroll_offset);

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
    void lay_veil(Uint8 alpha);

    Lines license_lines_;
    relko::SurfacePtr veil_;
    struct VeiledColor {
        Uint32 under;
        Uint8 alpha;
        std::optional<Uint32> result;
    };
    std::optional<VeiledColor> veiled_color_;
};

}  // namespace boramnip

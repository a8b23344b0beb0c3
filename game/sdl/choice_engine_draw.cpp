// The drawing side of the engine: the frame's scene painted, skipped when
// it equals the one on screen, and the measures the scene is made with.
#include "sdl/choice_engine.h"

#include "platform/platform_utils.h"
#include "sdl/icons.h"
#include "sdl/notice.h"
#include "sdl/window_fit.h"
#include "shared/keyboard_nav.h"
#include "shared/senior_helpers.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace boramnip {

using relko::Color;

namespace {

Uint32 window_pixel_format(SDL_Window* window) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(format) != 32) {
        return SDL_PIXELFORMAT_RGB888;
    }
    return format;
}

// The panels that the play screen paints opaquely over the background,
// which the background fill can therefore leave out: the header bar and the
// toast when they are painted, the board, and the options the scene holds.
// Writes at most `room` and returns how many; 0 when there are more, on a
// study screen, or when the shortcuts are off.
std::size_t opaque_panels(const Scene& scene, const std::optional<relko::RoundedRect>& header,
                          const std::optional<relko::RoundedRect>& toast, relko::RoundedRect* out,
                          std::size_t room) {
    if (!relko::draw_shortcuts() || !scene.board || scene.board->study_screen) {
        return 0;
    }
    const auto& options = scene.board->options;
    if (1 + (header ? 1 : 0) + (toast ? 1 : 0) + options.size() > room) {
        return 0;
    }
    std::size_t count = 0;
    if (header) {
        out[count++] = *header;
    }
    if (toast) {
        out[count++] = *toast;
    }
    out[count++] = {scene.board->board, 24};
    for (const OptionPlace& option : options) {
        out[count++] = {option.rect, 18};
    }
    return count;
}

Color feedback_color(bool correct) {
    return correct ? COLORS.SUCCESS : COLORS.ERROR;
}

}  // namespace

void ChoiceGame::draw_frame() {
    SDL_Surface* target = frame_surface();
    if (target == nullptr) {
        return;
    }
    if (target != target_) {
        // A new surface to draw on holds none of the last picture.
        target_ = target;
        ui_renderer->screen = target;
        frame_dirty_ = true;
    }
    const Scene& scene = scenes_.scene();
    // The browser's canvas keeps its picture too: a phone spends no power
    // redrawing a question the player is still thinking about.
    if (skip_unchanged_frames_) {
        // The records screen's picture is the log's, read at the edge.
        const std::uint64_t records =
            scene.state == PlayState::Records ? records_screen_.reads() : 0;
        if (!frame_dirty_ && shown_scene_ == scene && shown_records_reads_ == records) {
            return;
        }
        shown_scene_ = scene;
        shown_records_reads_ = records;
    } else {
        shown_scene_.reset();
    }
    frame_dirty_ = false;
    // The page shows the texts itself when it is there.
    const bool painting = ui_renderer->painting();
    const Uint32 background = relko::map_rgb(target_, COLORS.BACKGROUND);
    const bool veiled =
        scene.state == PlayState::LevelComplete || scene.state == PlayState::GameComplete;
    if (veiled && relko::draw_shortcuts() && painting) {
        // The end screens veil the plain background at once: one fill of
        // the colour the veil makes of it instead of two.
        ui_renderer->veil_plain_background(background);
    } else {
        std::optional<relko::RoundedRect> header;
        std::optional<relko::RoundedRect> toast;
        if (painting) {
            header = relko::RoundedRect{ui_renderer->top_bar_rect(), UIRenderer::kTopBarRadius};
            if (!scene.toast.empty()) {
                toast = ui_renderer->feedback_panel(scene.toast);
            }
        }
        relko::RoundedRect covered[10];
        relko::fill_rect_around(target_, background, covered,
                                opaque_panels(scene, header, toast, covered, std::size(covered)));
    }
    switch (scene.state) {
        case PlayState::Menu:
            ui_renderer->draw_menu();
            draw_saved_elsewhere_note(layout_.screen.height / 2);
            break;
        case PlayState::Playing:
        case PlayState::Feedback:
        case PlayState::Walkthrough:
            if (scene.board) {
                draw_board(*scene.board, painting);
            }
            if (!scene.toast.empty()) {
                ui_renderer->draw_feedback(scene.toast, feedback_color(scene.toast_correct));
            }
            break;
        case PlayState::LevelComplete:
            ui_renderer->draw_level_complete(scene.summary, false);
            break;
        case PlayState::GameComplete:
            ui_renderer->draw_game_complete(scene.summary);
            draw_saved_elsewhere_note(layout_.screen.height * 4 / 5);
            break;
        case PlayState::License:
            ui_renderer->draw_license(scene.guide, scene.guide_scroll);
            break;
        case PlayState::Records:
            if (painting) {
                records_screen_.draw(target_, layout_, *ui_renderer);
            }
            break;
    }
    present();
}

SDL_Surface* ChoiceGame::frame_surface() {
    // Fetched afresh every frame: SDL replaces the window surface on resize.
    SDL_Surface* window_surface = SDL_GetWindowSurface(window.get());
    if (window_surface == nullptr) {
        return nullptr;
    }
    if (follows_window()) {
        // A resize the event queue has not told of yet still counts.
        follow_window_size(window_surface->w, window_surface->h);
    }
    const ScreenSize size = layout_.screen;
    if (window_surface->w == size.width && window_surface->h == size.height &&
        window_surface->format->BytesPerPixel == 4) {
        // The usual case: the frame is drawn where it is shown, with no copy.
        spare_.reset();
        return window_surface;
    }
    // A window of another size shows the layout's frame scaled to fit it.
    if (!spare_) {
        spare_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                    window_pixel_format(window.get())));
        if (!spare_) {
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(spare_.get(), SDL_BLENDMODE_NONE);
    }
    return spare_.get();
}

void ChoiceGame::present() {
    if (spare_ && target_ == spare_.get()) {
        SDL_Surface* window_surface = SDL_GetWindowSurface(window.get());
        if (window_surface == nullptr) {
            return;
        }
        SDL_FillRect(window_surface, nullptr, relko::map_rgb(window_surface, COLORS.BACKGROUND));
        SDL_Rect shown = follows_window() ? SDL_Rect{shown_.x, shown_.y, shown_.w, shown_.h}
                                          : SDL_Rect{0, 0, spare_->w, spare_->h};
        if (shown.w == spare_->w && shown.h == spare_->h) {
            SDL_BlitSurface(spare_.get(), nullptr, window_surface, &shown);
        } else if (spare_->format->format != window_surface->format->format ||
                   SDL_SoftStretchLinear(spare_.get(), nullptr, window_surface, &shown) != 0) {
            SDL_BlitScaled(spare_.get(), nullptr, window_surface, &shown);
        }
    }
    SDL_UpdateWindowSurface(window.get());
}

void ChoiceGame::draw_board(const BoardScene& board, bool painting) {
    const Header& header = board.header;
    ui_renderer->draw_top_bar(header.left, header.center, header.right);
    relko::draw_panel(target_, board.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);
    for (const BoardItem& item : board.items) {
        if (const auto* picture = std::get_if<PicturePlace>(&item)) {
            draw_picture(*picture);
        } else if (const auto* panel = std::get_if<PanelPlace>(&item)) {
            relko::draw_panel(target_, panel->rect, panel->fill, COLORS.PANEL_BORDER, panel->radius,
                              panel->border);
        } else if (const auto* text = std::get_if<TextBox>(&item); text != nullptr && painting) {
            relko::draw_wrapped_text(target_, text->text, font_of(text->size), COLORS.BLACK,
                                     text->rect);
        }
    }
    for (const OptionPlace& option : board.options) {
        if (option.framed) {
            relko::draw_panel(target_, option.rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
            if (option.picture) {
                draw_picture(*option.picture);
            }
            continue;
        }
        relko::draw_button(
            target_, option.rect, painting ? std::string_view(option.text) : std::string_view(),
            *ui_renderer->font_medium, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
    }
    if (board.focus >= 0) {
        relko::draw_rect_focus(target_, board.options[board.focus].rect, COLORS.ACCENT);
    }
}

void ChoiceGame::draw_picture(const PicturePlace& place) {
    if (SDL_Surface* picture = load_icon(place.name, place.fit)) {
        blit_icon(target_, picture, place.rect.x, place.rect.y);
    }
}

int ChoiceGame::fitted_text_size(const Rect& rect, const std::string& text) {
    return boramnip::fitted_text_size(layout_, rect, text, measures_);
}

relko::Font& ChoiceGame::sized_font(int size) {
    auto& slot = font_cache_[size];
    if (!slot) {
        slot = load_ui_font(size);
    }
    return *slot;
}

const relko::Font& ChoiceGame::font_of(int size) {
    // The screen's three type sizes are the renderer's own fonts, whose
    // drawn texts stay cached from frame to frame.
    if (size == layout_.fonts.medium) {
        return *ui_renderer->font_medium;
    }
    if (size == layout_.fonts.small) {
        return *ui_renderer->font_small;
    }
    return sized_font(size);
}

int ChoiceGame::Measures::wrapped_lines(const std::string& text, int size, int width) {
    const relko::Font& font = game_.font_of(size);
    // The memo's own lines when there is one: counting needs no copy.
    const auto* memo = font.find_wrap(text, width);
    return static_cast<int>(memo != nullptr ? memo->size()
                                            : relko::wrap_text(text, font, width).size());
}

int ChoiceGame::Measures::line_skip(int size) {
    return game_.font_of(size).line_skip();
}

std::optional<ScreenSize> ChoiceGame::Measures::picture_size(const std::string& name, int fit) {
    const SDL_Surface* picture = load_icon(name, fit);
    if (picture == nullptr) {
        return std::nullopt;
    }
    return ScreenSize{picture->w, picture->h};
}

void ChoiceGame::draw_saved_elsewhere_note(int centre_y) {
    // The page build's log is the browser's storage, which has no other folder.
    const Lines& lines = scenes_.scene().saved_elsewhere;
    if (!ui_renderer->painting() || lines.empty()) {
        return;
    }
    draw_notice(target_, lines, *ui_renderer->font_small, layout_.screen.width - 160,
                layout_.screen.width / 2, centre_y);
}

void ChoiceGame::clear_font_caches() {
    ui_renderer->font_large->clear_caches();
    ui_renderer->font_medium->clear_caches();
    ui_renderer->font_small->clear_caches();
    for (const auto& [size, font] : font_cache_) {
        font->clear_caches();
    }
}

}  // namespace boramnip

#include "sdl/scene_painter.h"

#include "sdl/icons.h"
#include "shared/draw_shapes.h"
#include "shared/draw_text.h"
#include "shared/keyboard_nav.h"

#include <cstddef>
#include <iterator>

namespace boramnip {

namespace {

// At most this many panels are left out of the background fill; a canvas
// with more is filled whole.
constexpr std::size_t kMostHoles = 16;

// What SDL's blend of a white veil with the alpha makes of the pixel value,
// worked out on one row as wide as the screen (the blend goes row by row), or
// nothing if the row does not come out as one colour.
std::optional<Uint32> veiled_pixel(const SDL_Surface* screen, Uint32 under, Uint8 alpha) {
    const relko::SurfacePtr row(
        SDL_CreateRGBSurfaceWithFormat(0, screen->w, 1, 32, screen->format->format));
    const relko::SurfacePtr veil(
        SDL_CreateRGBSurfaceWithFormat(0, screen->w, 1, 32, SDL_PIXELFORMAT_RGB888));
    if (!row || !veil) {
        return std::nullopt;
    }
    SDL_FillRect(row.get(), nullptr, under);
    SDL_FillRect(veil.get(), nullptr, SDL_MapRGB(veil->format, 255, 255, 255));
    SDL_SetSurfaceBlendMode(veil.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(veil.get(), alpha);
    if (SDL_BlitSurface(veil.get(), nullptr, row.get(), nullptr) != 0) {
        return std::nullopt;
    }
    return relko::uniform_pixel(row.get());
}

}  // namespace

bool ScenePainter::paint(const Canvas& canvas, SDL_Surface* target) {
    if (target == nullptr) {
        return false;
    }
    if (target != target_) {
        // A new surface to paint on holds none of the last picture.
        target_ = target;
        dirty_ = true;
    }
    // The browser's canvas keeps its picture too: a phone spends no power
    // repainting a question the player is still thinking about.
    if (skip_unchanged_) {
        // The same revision of the same canvas needs no comparing; a canvas
        // listed anew may still show the same.
        const bool same_revision =
            shown_ && shown_from_ == &canvas && shown_revision_ == canvas.revision;
        shown_from_ = &canvas;
        shown_revision_ = canvas.revision;
        if (!dirty_ && (same_revision || shown_ == canvas)) {
            return false;
        }
        shown_ = canvas;
    } else {
        shown_.reset();
    }
    dirty_ = false;

    const Uint32 background = relko::map_rgb(target, canvas.background);
    const bool shortcuts = shortcuts_ == relko::Shortcuts::On;
    std::optional<Uint32> plain;
    if (shortcuts && !canvas.items.empty() && std::holds_alternative<Veil>(canvas.items.front())) {
        // A veil over the plain background: one fill of the colour the veil
        // makes of it instead of two.
        plain = background;
    } else {
        fill_background(canvas, background);
    }

    // The panel painted last, while only texts lie on it since.
    relko::PanelInside inside;
    bool on_panel = false;
    for (const CanvasItem& item : canvas.items) {
        if (const auto* text = std::get_if<TextLine>(&item)) {
            relko::blit_text_at(target, fonts_.font(text->size), text->text, text->color, text->x,
                                text->y, text->on_panel && on_panel ? &inside : nullptr,
                                shortcuts_);
            continue;
        }
        on_panel = false;
        if (const auto* panel = std::get_if<PanelShape>(&item)) {
            inside = relko::draw_panel(target, panel->rect, panel->fill, panel->border,
                                       panel->radius, panel->border_width);
            on_panel = true;
        } else if (const auto* fill = std::get_if<PlainFill>(&item)) {
            const SDL_Rect area = relko::to_sdl(fill->rect);
            relko::fill_rect(target, &area, relko::map_rgb(target, fill->color));
        } else if (const auto* veil = std::get_if<Veil>(&item)) {
            lay_veil(canvas, veil->alpha, plain);
            plain.reset();
        } else if (const auto* picture = std::get_if<PicturePlace>(&item)) {
            if (SDL_Surface* loaded = load_icon(picture->name, picture->fit)) {
                blit_icon(target, loaded, picture->rect.x, picture->rect.y, shortcuts_);
            }
        } else if (const auto* focus = std::get_if<FocusFrame>(&item)) {
            relko::draw_rect_focus(target, focus->rect, focus->color);
        }
    }
    return true;
}

void ScenePainter::fill_background(const Canvas& canvas, Uint32 background) {
    // The panels paint every pixel of their shapes, whatever lies under
    // them: the fill leaves them out, so each of their pixels is written
    // once (a shortcut).
    relko::RoundedRect holes[kMostHoles];
    std::size_t count = 0;
    if (shortcuts_ == relko::Shortcuts::On) {
        for (const CanvasItem& item : canvas.items) {
            const auto* panel = std::get_if<PanelShape>(&item);
            if (panel == nullptr) {
                continue;
            }
            if (count == std::size(holes)) {
                count = 0;  // too many: the whole surface is filled
                break;
            }
            holes[count++] = {panel->rect, panel->radius};
        }
    }
    relko::fill_rect_around(target_, background, holes, count);
}

void ScenePainter::lay_veil(const Canvas& canvas, std::uint8_t alpha, std::optional<Uint32> plain) {
    SDL_Surface* screen = target_;
    // Over one colour (the plain background) the veil is one fill of the
    // colour that SDL's blend makes of it (worked out once per colour and
    // alpha): the same pixels as blending the veil over each of them.
    if (shortcuts_ == relko::Shortcuts::On && screen->w == canvas.size.width &&
        screen->h == canvas.size.height) {
        if (const auto under = plain ? plain : relko::uniform_pixel(screen)) {
            if (!veiled_color_ || veiled_color_->under != *under || veiled_color_->alpha != alpha ||
                veiled_color_->format != screen->format->format ||
                veiled_color_->width != screen->w) {
                veiled_color_ = VeiledColor{*under, alpha, screen->format->format, screen->w,
                                            veiled_pixel(screen, *under, alpha)};
            }
            if (veiled_color_->result) {
                relko::fill_rect(screen, nullptr, *veiled_color_->result);
                return;
            }
        }
    }
    if (plain) {
        relko::fill_rect(screen, nullptr, *plain);
    }
    if (!veil_ || veil_->w != canvas.size.width || veil_->h != canvas.size.height) {
        veil_.reset(SDL_CreateRGBSurfaceWithFormat(0, canvas.size.width, canvas.size.height, 32,
                                                   SDL_PIXELFORMAT_RGB888));
        if (!veil_) {
            return;
        }
        SDL_FillRect(veil_.get(), nullptr, SDL_MapRGB(veil_->format, 255, 255, 255));
        SDL_SetSurfaceBlendMode(veil_.get(), SDL_BLENDMODE_BLEND);
    }
    SDL_SetSurfaceAlphaMod(veil_.get(), alpha);
    SDL_BlitSurface(veil_.get(), nullptr, screen, nullptr);
}

}  // namespace boramnip

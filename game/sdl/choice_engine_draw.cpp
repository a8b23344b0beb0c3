// The window side of the engine: the surface a frame is painted on, and
// its way to the window.
#include "sdl/choice_engine.h"

#include "sdl/window_fit.h"

namespace boramnip {

namespace {

Uint32 window_pixel_format(SDL_Window* window) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(format) != 32) {
        return SDL_PIXELFORMAT_RGB888;
    }
    return format;
}

}  // namespace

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

}  // namespace boramnip

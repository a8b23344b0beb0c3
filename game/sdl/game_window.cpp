#include "sdl/game_window.h"

#include <stdexcept>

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

GameWindow::GameWindow(const std::string& caption, ScreenSize size, bool resizable)
    : shown_{0, 0, size.width, size.height} {
    // The OpenGL-backed window surface costs many times more CPU per frame
    // on machines without a GPU; the plain framebuffer draws the same.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height, resizable ? SDL_WINDOW_RESIZABLE : 0));
    if (!window_) {
        throw std::runtime_error(std::string("the window could not open: ") + SDL_GetError());
    }
    SDL_SetWindowTitle(window_.get(), caption.c_str());
}

ScreenSize GameWindow::size() const {
    ScreenSize size{0, 0};
    SDL_GetWindowSize(window_.get(), &size.width, &size.height);
    return size;
}

void GameWindow::set_size(ScreenSize size) {
    SDL_SetWindowSize(window_.get(), size.width, size.height);
}

SDL_Surface* GameWindow::frame_surface(ScreenSize frame) {
    // Fetched afresh every frame: SDL replaces the window surface on resize.
    SDL_Surface* window_surface = SDL_GetWindowSurface(window_.get());
    if (window_surface == nullptr) {
        return nullptr;
    }
    if (window_surface->w == frame.width && window_surface->h == frame.height &&
        window_surface->format->BytesPerPixel == 4) {
        // The usual case: the frame is drawn where it is shown, with no copy.
        spare_.reset();
        return window_surface;
    }
    // A window of another size shows the frame scaled to fit it.
    if (!spare_) {
        spare_.reset(SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32,
                                                    window_pixel_format(window_.get())));
        if (!spare_) {
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(spare_.get(), SDL_BLENDMODE_NONE);
    }
    return spare_.get();
}

void GameWindow::present(SDL_Surface* painted, bool fitted) {
    if (spare_ && painted == spare_.get()) {
        SDL_Surface* window_surface = SDL_GetWindowSurface(window_.get());
        if (window_surface == nullptr) {
            return;
        }
        SDL_FillRect(window_surface, nullptr, relko::map_rgb(window_surface, COLORS.BACKGROUND));
        SDL_Rect shown = fitted ? relko::to_sdl(shown_) : SDL_Rect{0, 0, spare_->w, spare_->h};
        if (shown.w == spare_->w && shown.h == spare_->h) {
            SDL_BlitSurface(spare_.get(), nullptr, window_surface, &shown);
        } else if (spare_->format->format != window_surface->format->format ||
                   SDL_SoftStretchLinear(spare_.get(), nullptr, window_surface, &shown) != 0) {
            SDL_BlitScaled(spare_.get(), nullptr, window_surface, &shown);
        }
    }
    SDL_UpdateWindowSurface(window_.get());
}

}  // namespace boramnip

// The window the game shows in (the page's canvas in the browser build):
// the surface a frame is painted on, and the way of the painted frame into
// the window, scaled to fit when the window has another size.
#pragma once

#include "content/constants.h"
#include "shared/geometry.h"
#include "shared/sdl_ptrs.h"

#include <SDL.h>

#include <string>

namespace boramnip {

class GameWindow {
  public:
    // Throws std::runtime_error when the window cannot open.
    GameWindow(const std::string& caption, ScreenSize size, bool resizable);

    SDL_Window* sdl_window() const { return window_.get(); }
    // The window's size now (SDL's, which a resize may have changed).
    ScreenSize size() const;
    void set_size(ScreenSize size);

    // Where a frame of `frame` size is painted: the window's own surface
    // when it has that size, else a spare surface of that size; nullptr
    // when the window has no surface.
    SDL_Surface* frame_surface(ScreenSize frame);
    // The spare surface is of another size from now on.
    void forget_spare() { spare_.reset(); }

    // Where the frame shows in the window: all of it, or scaled into a part.
    const relko::Rect& shown() const { return shown_; }
    void set_shown(const relko::Rect& shown) { shown_ = shown; }

    // Shows what was painted on `painted`: a spare surface is first copied
    // into the window, into `shown` (or at its own size when `fitted` is off).
    void present(SDL_Surface* painted, bool fitted);

  private:
    relko::WindowPtr window_;
    relko::SurfacePtr spare_;  // only while the window has another size
    relko::Rect shown_;
};

}  // namespace boramnip

// The floor for start-up: the least any program showing the game's window
// does. It reads the desktop size for the window and type sizes, opens the
// same window on the same plain framebuffer, opens the font at the three
// sizes, fills and presents once, then prints the time of the present as
// "first_frame_ns <CLOCK_REALTIME nanoseconds>".
#include "content/constants.h"
#include "platform/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <ctime>

int main(int /*argc*/, char* /*argv*/[]) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_DisplayMode mode{};
    boramnip::ScreenSize size{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        size = boramnip::screen_size_for_desktop(mode.w, mode.h);
    }
    const boramnip::FontSizes fonts = boramnip::font_sizes_for_height(size.height);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("보람닢", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        return 1;
    }
    {
        const auto large = boramnip::load_ui_font(fonts.large);
        const auto medium = boramnip::load_ui_font(fonts.medium);
        const auto small = boramnip::load_ui_font(fonts.small);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) {
            return 1;
        }
        const relko::Color bg = boramnip::COLORS.BACKGROUND;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, bg.r, bg.g, bg.b));
        SDL_UpdateWindowSurface(window);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("first_frame_ns %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    }
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

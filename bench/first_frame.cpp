// The game's own start-up, ended at its first presented frame: the same
// entry steps as the desktop program (settings from the display, banner,
// game object, one frame of the loop), then the time of the present on
// stdout as "first_frame_ns <CLOCK_REALTIME nanoseconds>" and the usual
// clean-up. Only scripts/bench.sh runs it; the game itself has no such exit.
#include "entry.h"
#include "game.h"
#include "platform/display_size.h"
#include "platform/media_session.h"

#include <cstdio>
#include <ctime>
#include <memory>

int main(int /*argc*/, char* /*argv*/[]) {
    const boramnip::MediaSession media;
    const auto size = boramnip::get_optimal_screen_size();
    boramnip::print_banner();
    auto game = std::make_unique<boramnip::Game>(size);
    game->frame();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first_frame_ns %lld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    boramnip::finish_program(game.get());
    game.reset();
    return 0;
}

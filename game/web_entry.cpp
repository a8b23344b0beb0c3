// Only the browser build has a page to run in; natively this file is empty.
#ifdef __EMSCRIPTEN__

#include "web_entry.h"

#include "entry.h"
#include "game.h"
#include "platform/display_size.h"
#include "platform/media_session.h"
#include "platform/page_settings.h"
#include "platform/page_store.h"
#include "platform/web_page_glue.h"
#include "shared/shared_session_logger.h"

#include <emscripten.h>

#include <exception>
#include <memory>
#include <optional>

namespace boramnip {

namespace {

// The browser calls back once per display refresh, which is faster than 60
// per second on many screens; durations are counted in frames, so a game
// frame runs only when one is due. The slack absorbs the callback's jitter.
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kSlackMs = 4.0;
// After a longer pause (a hidden tab) the schedule starts afresh instead of
// running the missed frames back to back.
constexpr double kResyncMs = 250.0;

struct WebRun {
    std::optional<MediaSession> media;
    std::unique_ptr<Game> game;
    double next_due = 0.0;
};

WebRun& the_run() {
    static WebRun run;
    return run;
}

void close_run(WebRun& run) {
    emscripten_cancel_main_loop();
    try {
        finish_program(run.game.get());
    } catch (...) {
    }
    run.game.reset();
    run.media.reset();
}

void frame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    const double now = emscripten_get_now();
    if (run.next_due == 0.0 || now - run.next_due > kResyncMs) {
        run.next_due = now;
    }
    if (now + kSlackMs < run.next_due) {
        return;
    }
    run.next_due += kFrameMs;

    bool keep_going = true;
    std::exception_ptr error;
    try {
        keep_going = run.game->frame();
    } catch (...) {
        error = std::current_exception();
        keep_going = false;
    }
    if (!keep_going) {
        close_run(run);
        if (error) {
            // Saved and shut down; the page reports the stop to the player.
            std::rethrow_exception(error);
        }
    }
}

}  // namespace

int run_web() {
    WebRun& run = the_run();
    try {
        run.media.emplace();
        const ScreenSize size = get_optimal_screen_size();
        print_banner();
        run.game = std::make_unique<Game>(size);
        // The log is the page's records in the browser's storage, each row
        // and checkpoint handed to it the moment it exists.
        run.game->use_session_log(std::make_unique<relko::SessionLogger>(
            run.game->SESSION_NAME(),
            std::make_unique<PageStore>(run.game->SESSION_NAME(), web_page_log(),
                                        std::string(kFirstPlayerLog))));
        // The log the page kept before, and sessions of tabs that were
        // closed or reloaded during play (their journals).
        run.game->session_log().recover();
        // The settings ("늘 읽어 주기") in the page's storage, read at once.
        run.game->use_settings(std::make_unique<PageSettings>(web_page_settings()));
        // The page shows every text and dialog; its words come in as commands.
        run.game->attach_page();
    } catch (const std::exception& error) {
        // The line goes to the console; the page tells the player that the
        // game stopped.
        report_startup_failure(error.what());
        close_run(run);
        throw;
    }
    // Does not return: the browser calls frame() from here on.
    emscripten_set_main_loop_arg(frame, &run, 0, 1);
    return 0;
}

}  // namespace boramnip

#endif  // __EMSCRIPTEN__

// Only the browser build has a page to run in; natively this file is empty.
#ifdef __EMSCRIPTEN__

#include "web_entry.h"

#include "content/constants.h"
#include "entry.h"
#include "game.h"
#include "platform/display_size.h"
#include "platform/media_session.h"
#include "platform/page_keys.h"
#include "platform/page_roster.h"
#include "platform/page_settings.h"
#include "platform/page_store.h"
#include "platform/web_page_glue.h"
#include "shared/shared_session_logger.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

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

// A game that showed nothing new for this many frames, and heard of no
// input, rests: the browser's frame loop stops (a phone left on a question
// stays cool), and a frame runs only every kRestBeatMs, for whatever the
// page did not tell of. The page wakes it at once (boramnip_wake) on any
// input, word, new state or change of its voice. Every count the game
// keeps in frames (the toast, the guards after a new question) starts with
// something shown and runs out before the rest begins.
constexpr int kQuietFramesBeforeRest = 90;
static_assert(kQuietFramesBeforeRest > FPS && kQuietFramesBeforeRest > SAME_PLACE_SETTLE_FRAMES &&
              kQuietFramesBeforeRest > FEEDBACK_DURATION);
constexpr double kRestBeatMs = 500.0;

struct WebRun {
    std::optional<MediaSession> media;
    std::unique_ptr<Game> game;
    double next_due = 0.0;
    int quiet_frames = 0;
    bool resting = false;
    long rest_beat = 0;  // the pending beat's timeout, while resting
    bool in_frame = false;
    // A press was taken at once since the browser's last frame callback.
    bool pressed_since_callback = false;
    // That press's texts are on the page and not yet on screen: the next
    // callback runs no frame, so that the browser shows them at once (on a
    // slow phone the canvas's frame would hold them back by its own time).
    bool texts_first = false;
};

WebRun& the_run() {
    static WebRun run;
    return run;
}

void close_run(WebRun& run) {
    if (run.resting) {
        emscripten_clear_timeout(run.rest_beat);
        run.resting = false;
    }
    emscripten_cancel_main_loop();
    try {
        finish_program(run.game.get());
    } catch (...) {
    }
    run.game.reset();
    run.media.reset();
}

enum class FramePart { Whole, PageFirst };

// One frame of the game; false once it stopped (saved and shut down).
bool run_game_frame(WebRun& run, FramePart part = FramePart::Whole) {
    bool keep_going = true;
    std::exception_ptr error;
    run.in_frame = true;
    try {
        keep_going = part == FramePart::Whole ? run.game->frame() : run.game->frame_page_first();
    } catch (...) {
        error = std::current_exception();
        keep_going = false;
    }
    run.in_frame = false;
    if (!keep_going) {
        close_run(run);
        if (error) {
            // Saved and shut down; the page reports the stop to the player.
            std::rethrow_exception(error);
        }
    }
    return keep_going;
}

void rest_beat(void* arg);

void schedule_beat(WebRun& run) {
    run.rest_beat = emscripten_set_timeout(rest_beat, kRestBeatMs, &run);
}

void rest_beat(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    if (!run.resting || !run.game) {
        return;
    }
    // A change this frame shows wakes the loop (the page calls back).
    if (run_game_frame(run) && run.resting) {
        schedule_beat(run);
    }
}

void start_rest(WebRun& run) {
    run.resting = true;
    emscripten_pause_main_loop();
    schedule_beat(run);
}

void frame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    run.pressed_since_callback = false;
    const double now = emscripten_get_now();
    if (run.texts_first) {
        // The canvas follows with the callback after this one.
        run.texts_first = false;
        run.next_due = now + kFrameMs;
        return;
    }
    if (run.next_due == 0.0 || now - run.next_due > kResyncMs) {
        run.next_due = now;
    }
    if (now + kSlackMs < run.next_due) {
        return;
    }
    run.next_due += kFrameMs;

    if (run_game_frame(run) && ++run.quiet_frames >= kQuietFramesBeforeRest) {
        start_rest(run);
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
        // The players the page keeps, each with their own log in the same
        // store: the log the page kept before and the sessions of tabs that
        // were closed or reloaded during play (their journals) are
        // recovered first; a page with no players yet has the first alone,
        // whose log is the one above.
        run.game->play_with_players(
            std::make_unique<PageRoster>(run.game->SESSION_NAME(), web_page_keys(), web_page_log(),
                                         relko::system_session_clock()),
            [key = run.game->SESSION_NAME()](PlayerId player) {
                return page_log_name(key, player);
            });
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

// The page's call when something happened that the game should see at once.
extern "C" EMSCRIPTEN_KEEPALIVE void boramnip_wake() {
    boramnip::WebRun& run = boramnip::the_run();
    run.quiet_frames = 0;
    if (run.resting && run.game) {
        run.resting = false;
        emscripten_clear_timeout(run.rest_beat);
        run.next_due = 0.0;
        emscripten_resume_main_loop();
    }
}

// The page's call right after a press queued its word: the game takes it in
// a frame of its own at once, so that what the press did is drawn with the
// browser's next frame, not one later; the canvas follows with the frame
// after (the page's texts first: the next callback runs no game frame). At
// most one such frame between two of the browser's frame callbacks (one
// word per frame, as the loop takes them); the loop's next frame is then
// due a frame's time later, so the frames the game counts keep their pace.
extern "C" EMSCRIPTEN_KEEPALIVE void boramnip_take_word_now() {
    boramnip::WebRun& run = boramnip::the_run();
    boramnip_wake();
    if (!run.game || run.in_frame || run.pressed_since_callback) {
        return;
    }
    run.pressed_since_callback = true;
    run.next_due = emscripten_get_now() + boramnip::kFrameMs;
    run.texts_first = boramnip::run_game_frame(run, boramnip::FramePart::PageFirst);
}

#endif  // __EMSCRIPTEN__

// Whole frames of every screen (handle_events, update, draw with present) on
// SDL's dummy video driver at 1440x900, against the floor: a frame that only
// fills the drawing surface and presents it. Absolute times on a shared
// machine are noise, so the table at the end gives each median as a ratio to
// the floor's median from the same run.
#include "allocation_counter.h"
#include "content/constants.h"
#include "content/levels.h"
#include "content/rng.h"
#include "frame_scenes.h"
#include "game.h"
#include "page/page_presenter.h"
#include "platform/media_session.h"
#include "platform/speech.h"
#include "sdl/sdl_game.h"
#include "shared/draw_pictures.h"
#include "shared/draw_shapes.h"
#include "shared/shared_session_logger.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <optional>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace boramnip;
using boramnip::testing::g_allocations;

std::filesystem::path g_log_dir;
std::unique_ptr<Game> g_game;
boramnip::testing::SceneLevels* g_levels = nullptr;

Game& game() {
    return *g_game;
}

// One frame as the desktop loop runs it, minus the wait for the clock and
// the toast's countdown (so that a toast stays up however many frames run).
void frame() {
    Game& g = game();
    g.handle_events();
    g.draw();
}

// Frames that change their picture: the frame is marked as needing a
// repaint, as an input event or a window expose would.
void mark_changed() {
    game().painter().mark_dirty();
}

void go_menu() {
    scenes::to_menu(game().app());
}

// Times frames of the current state (a feedback state keeps its toast: the
// frames leave out the countdown).
void run_frames(benchmark::State& state, bool changed) {
    mark_changed();
    frame();  // the first frame of the state: pictures and texts cached
    std::size_t allocations = 0;
    for (auto _ : state) {
        if (changed) {
            mark_changed();
        }
        const std::size_t before = g_allocations;
        frame();
        allocations += g_allocations - before;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Whole frames as the desktop loop runs them (events, update with the
// voice's relay, draw) on a counting question, which nothing moves on by
// itself: with no voice made (the game makes none before the first
// reading), and with the platform's voice made and "늘 읽어 주기" switched
// on once the question is up, so that nothing is to be said. The two, of
// the same game in the same run, give the cost of the speech being on.
void run_whole_frames(benchmark::State& state, bool speech_on, bool changed) {
    Game& g = game();
    // Off while the question comes up, so that it is not read.
    g.app().read_every_question(false);
    g.use_speech(speech_on ? make_platform_speech() : nullptr);
    scenes::enter_counting(g.app(), *g_levels, 3);
    g.app().read_every_question(speech_on);
    g.painter().mark_dirty();
    g.frame();  // the first frame of the question
    std::size_t allocations = 0;
    for (auto _ : state) {
        if (changed) {
            g.painter().mark_dirty();
        }
        const std::size_t before = g_allocations;
        g.frame();
        allocations += g_allocations - before;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    g.app().read_every_question(false);
    g.use_speech(nullptr);
}

// The floor: the bare frame of any program with this window, its own
// surface filled with the background (the game's fill) and presented.
void BM_floor(benchmark::State& state) {
    SDL_Window* window = game().window().sdl_window();
    for (auto _ : state) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        relko::fill_rect(surface, nullptr, relko::map_rgb(surface, COLORS.BACKGROUND));
        SDL_UpdateWindowSurface(window);
    }
}

// The same with SDL's own fill, for comparison.
void BM_floor_sdl_fill(benchmark::State& state) {
    SDL_Window* window = game().window().sdl_window();
    for (auto _ : state) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        SDL_FillRect(surface, nullptr, relko::map_rgb(surface, COLORS.BACKGROUND));
        SDL_UpdateWindowSurface(window);
    }
}

struct Screen {
    const char* name;
    void (*enter)();
};

void enter_count3() {
    scenes::enter_counting(game().app(), *g_levels, 3);
}
void enter_count6() {
    scenes::enter_counting(game().app(), *g_levels, 6);
}
void enter_make() {
    if (scenes::enter_make_amount_fitted(game().app(), *g_levels, game().measures()) >=
        game().app().layout().fonts.medium) {
        std::fprintf(stderr, "the make-amount question fits at the first size\n");
    }
}
void enter_right() {
    scenes::enter_feedback(game().app(), *g_levels, true);
}
void enter_wrong() {
    scenes::enter_feedback(game().app(), *g_levels, false);
}
void enter_level_complete() {
    scenes::enter_level_complete(game().app());
}
void enter_game_complete() {
    scenes::enter_game_complete(game().app());
}
void enter_guide0() {
    scenes::enter_guide(game().app(), 0);
}
void enter_guide10() {
    scenes::enter_guide(game().app(), 10);
}

const Screen kScreens[] = {
    {"menu", go_menu},
    {"count_3", enter_count3},
    {"count_6", enter_count6},
    {"make_amount_fitted", enter_make},
    {"feedback_right", enter_right},
    {"feedback_wrong", enter_wrong},
    {"level_complete", enter_level_complete},
    {"game_complete", enter_game_complete},
    {"guide_0", enter_guide0},
    {"guide_10", enter_guide10},
};

// The browser build's state for its page on a counting question, built from
// the view and the frame's text boxes, and encoded as the JSON text the page
// receives.
void BM_payload_build_and_encode(benchmark::State& state) {
    auto web = std::make_unique<Game>(ScreenSize{1440, 900});
    web->use_session_log(std::make_unique<relko::SessionLogger>(web->SESSION_NAME(), g_log_dir));
    web->attach_page();
    web->app().apply(Command::start());
    web->draw();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = json_text(payload_json(payload_for(web->scene())));
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// A level's start in the play core alone: its questions made and laid out.
void BM_start_level(benchmark::State& state) {
    struct NoRows : SessionRecorder {
        void started(std::string_view) override {}
        void answered(bool, int) override {}
        void helped() override {}
        std::optional<std::string> finished(std::string_view) override { return std::nullopt; }
    } no_rows;
    auto made = std::make_unique<boramnip::testing::SceneLevels>();
    boramnip::testing::SceneLevels& levels = *made;
    PlayCore core(std::move(made), no_rows, layout_for_screen({1440, 900}), 1, FEEDBACK_DURATION,
                  "ko");
    int level = 0;
    for (auto _ : state) {
        core.apply(Command::back());
        levels.start_at = level;
        core.apply(Command::start());
        level = (level + 1) % TOTAL_LEVELS;
    }
}

// ---- the ratio table ------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<std::string> order) : order_(std::move(order)) {}

    // Collects the medians; the table at the end is the report.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::fputc('.', stderr);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            Median m;
            m.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (const auto it = run.counters.find("allocs"); it != run.counters.end()) {
                m.allocations = it->second.value;
                m.has_allocations = true;
            }
            medians_[name] = m;
        }
    }

    // The medians as ratios to the floor's, each frame against its target:
    // a repainting frame at most 2.0 floors, an unchanged one at most 0.25.
    void print_table() const {
        const auto floor = medians_.find("floor");
        if (floor == medians_.end() || floor->second.seconds <= 0) {
            std::printf("no floor figure: no ratios\n");
            return;
        }
        std::fputc('\n', stderr);
        const double base = floor->second.seconds;
        std::printf("\n%-34s %11s %8s %8s %8s\n", "median of the same run", "us", "x floor",
                    "allocs", "target");
        for (const std::string& name : order_) {
            const auto found = medians_.find(name);
            if (found == medians_.end()) {
                continue;  // left out by a filter
            }
            const Median& m = found->second;
            const double ratio = m.seconds / base;
            std::printf("%-34s %11.1f %8.2f", name.c_str(), m.seconds * 1e6, ratio);
            if (m.has_allocations) {
                std::printf(" %8.1f", m.allocations);
            } else {
                std::printf(" %8s", "");
            }
            const auto ends_with = [&](const char* tail) {
                const std::string t(tail);
                return name.size() >= t.size() &&
                       name.compare(name.size() - t.size(), t.size(), t) == 0;
            };
            if (ends_with("/repaint")) {
                std::printf(" %8s", ratio <= 2.0 ? "<=2.0 ok" : "> 2.0 !");
            } else if (ends_with("/unchanged")) {
                std::printf(" %8s", ratio <= 0.25 ? "<=.25 ok" : "> .25 !");
            }
            std::printf("\n");
        }
    }

    // Each measure against another of the same run: "speech on / no speech".
    void print_pairs(const std::vector<std::pair<std::string, std::string>>& pairs) const {
        for (const auto& [measure, base] : pairs) {
            const auto a = medians_.find(measure);
            const auto b = medians_.find(base);
            if (a == medians_.end() || b == medians_.end() || b->second.seconds <= 0) {
                continue;
            }
            std::printf("%-34s %8.2f x %s\n", measure.c_str(),
                        a->second.seconds / b->second.seconds, base.c_str());
        }
    }

  private:
    struct Median {
        double seconds = 0;
        double allocations = 0;
        bool has_allocations = false;
    };
    std::map<std::string, Median> medians_;
    std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
    // Headless and silent: this program is a measure, not the game.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const MediaSession media;
    seed_random_for_tests(20261218);
    g_game = std::make_unique<Game>(
        [] {
            auto made = std::make_unique<boramnip::testing::SceneLevels>();
            g_levels = made.get();
            return made;
        },
        ScreenSize{1440, 900});
    g_log_dir = std::filesystem::temp_directory_path() / "boramnip-bench-logs";
    g_game->use_session_log(
        std::make_unique<relko::SessionLogger>(g_game->SESSION_NAME(), g_log_dir));

    constexpr int kRepetitions = 9;
    std::vector<std::string> order = {"floor", "floor_sdl_fill"};
    benchmark::RegisterBenchmark("floor", BM_floor)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("floor_sdl_fill", BM_floor_sdl_fill)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMicrosecond);
    for (const Screen& screen : kScreens) {
        for (const bool changed : {true, false}) {
            const std::string name =
                std::string(screen.name) + (changed ? "/repaint" : "/unchanged");
            order.push_back(name);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [screen, changed](benchmark::State& state) {
                                             screen.enter();
                                             run_frames(state, changed);
                                         })
                ->Repetitions(kRepetitions)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (const bool speech_on : {false, true}) {
        for (const bool changed : {true, false}) {
            const std::string name = std::string("count_3_whole_") +
                                     (speech_on ? "speech_on" : "no_speech") +
                                     (changed ? "/repaint" : "/unchanged");
            order.push_back(name);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [speech_on, changed](benchmark::State& state) {
                                             run_whole_frames(state, speech_on, changed);
                                         })
                ->Repetitions(kRepetitions)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    order.push_back("payload_build_and_encode");
    order.push_back("start_level");
    benchmark::RegisterBenchmark("payload_build_and_encode", BM_payload_build_and_encode)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("start_level", BM_start_level)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMicrosecond);

    // Repetitions of different benchmarks are interleaved so that a slow
    // spell of the machine spreads over all of them, floor included.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, aggregates.data());
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(std::move(order));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table();
    std::printf("\nthe speech on with nothing to say, against no voice (about 1.0):\n");
    reporter.print_pairs(
        {{"count_3_whole_speech_on/repaint", "count_3_whole_no_speech/repaint"},
         {"count_3_whole_speech_on/unchanged", "count_3_whole_no_speech/unchanged"}});
    benchmark::Shutdown();

    g_game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(g_log_dir, ignored);
    return 0;
}

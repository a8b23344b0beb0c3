// Everything the hosting page can hand the browser build, from arbitrary
// bytes: canvas metrics with missing members, NaN, infinities, negative and
// huge numbers; action words, known and garbage, at any moment; with the
// keys, clicks and touches a browser delivers, through the real game and
// its page presenter against the fake page. After every frame the game is in
// one of its states with its focus on an option, and every state and board
// text handed to the page is well-formed JSON of exactly the members the
// page protocol declares, of their kinds; every press position lies on the
// surface. Drawing dominates the cost, so most
// frames of a run leave it out; the soak test plays every frame whole.

#include "content/constants.h"
#include "content/rng.h"
#include "fake_browser_page.h"
#include "game.h"
#include "page/page_presenter.h"
#include "platform/media_session.h"
#include "platform/touch.h"
#include "protocol_check.h"
#include "sdl/sdl_game.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace boramnip;
using boramnip::testing::FakeBrowserPage;

struct World {
    FakeBrowserPage page;
    std::unique_ptr<Game> game;
    PagePresenter* page_presenter = nullptr;  // owned by the game
};

World& world() {
    static World* w = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        static MediaSession media;
        seed_random_for_tests(1);
        auto* made = new World;
        set_browser_page_for_tests(&made->page);
        made->game = std::make_unique<Game>(ScreenSize{1100, 740});
        const auto dir = std::filesystem::temp_directory_path() / "boramnip-fuzz-page-log";
        made->game->use_session_log(
            std::make_unique<relko::SessionLogger>(made->game->SESSION_NAME(), dir));
        made->page_presenter = &made->game->attach_page();
        return made;
    }();
    return *w;
}

double any_number(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return -std::numeric_limits<double>::infinity();
        case 3:
            return data.ConsumeBool() ? 0.0 : -0.0;
        case 4:
            return data.ConsumeBool() ? 1e308 : -1e308;
        case 5:
            return std::numeric_limits<double>::denorm_min();
        case 6: {
            const auto bits = data.ConsumeIntegral<std::uint64_t>();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        default:
            return data.ConsumeIntegralInRange(-2000, 3000);
    }
}

std::optional<double> any_member(FuzzedDataProvider& data) {
    if (data.ConsumeBool()) {
        return std::nullopt;
    }
    return any_number(data);
}

std::optional<CanvasMetrics> any_metrics(FuzzedDataProvider& data) {
    if (data.ConsumeIntegralInRange(0, 5) == 0) {
        return std::nullopt;
    }
    CanvasMetrics m;
    for (auto* member : {&m.left, &m.top, &m.width, &m.height, &m.clientX, &m.clientY,
                         &m.viewportWidth, &m.viewportHeight, &m.touchPointer}) {
        *member = any_member(data);
    }
    return m;
}

float any_float(FuzzedDataProvider& data) {
    if (data.ConsumeBool()) {
        return static_cast<float>(data.ConsumeIntegralInRange(-20, 120)) / 100.0f;
    }
    const auto bits = data.ConsumeIntegral<std::uint32_t>();
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

SDL_Event any_event(FuzzedDataProvider& data) {
    static constexpr SDL_Keycode kKeys[] = {SDLK_SPACE,    SDLK_RETURN, SDLK_ESCAPE, SDLK_i,
                                            SDLK_UP,       SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,
                                            SDLK_KP_ENTER, SDLK_a};
    SDL_Event event{};
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0:
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = kKeys[data.ConsumeIntegralInRange<std::size_t>(0, 9)];
            event.key.repeat = data.ConsumeBool() ? 1 : 0;
            break;
        case 1:
            event.type = SDL_FINGERDOWN;
            event.tfinger.touchId = data.ConsumeBool() ? 1 : SDL_MOUSE_TOUCHID;
            event.tfinger.x = any_float(data);
            event.tfinger.y = any_float(data);
            break;
        case 2:
            event.type = SDL_MOUSEBUTTONDOWN;
            event.button.button = data.ConsumeIntegralInRange<Uint8>(1, 5);
            event.button.which = data.ConsumeBool() ? 0 : SDL_TOUCH_MOUSEID;
            event.button.x = data.ConsumeIntegralInRange(-3000, 5000);
            event.button.y = data.ConsumeIntegralInRange(-3000, 5000);
            break;
        default:
            event.type = SDL_MOUSEWHEEL;
            event.wheel.y = data.ConsumeIntegralInRange(-1000, 1000);
            break;
    }
    return event;
}

std::string any_word(FuzzedDataProvider& data) {
    static const std::string kWords[] = {"start",
                                         "next",
                                         "menu",
                                         "guide",
                                         "restart",
                                         "guide\n",
                                         "",
                                         "Start",
                                         "start ",
                                         "next\n",
                                         std::string("menu\0x", 6),
                                         "answer:0",
                                         "answer:3",
                                         "answer:4",
                                         "answer:-1",
                                         std::string("answer:\0", 8)};
    if (data.ConsumeBool()) {
        return kWords[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kWords) - 1)];
    }
    return data.ConsumeRandomLengthString(24);
}

bool within(int v, int limit) {
    return v >= std::min(0, limit) && v <= std::max(0, limit);
}

// A press position straight from the mapping, with any surface size.
void check_touch_pos(FuzzedDataProvider& data, FakeBrowserPage& page) {
    const SDL_Event event = any_event(data);
    const int w = data.ConsumeBool() ? data.ConsumeIntegral<int>() : 1100;
    const int h = data.ConsumeBool() ? data.ConsumeIntegral<int>() : 740;
    const bool web = data.ConsumeBool();
    const auto pos = touch_pos_for(event, w, h, web, &page);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (!pos || pos->first != event.button.x || pos->second != event.button.y)
            std::abort();
    } else if (event.type == SDL_FINGERDOWN) {
        const bool finite = std::isfinite(event.tfinger.x) && std::isfinite(event.tfinger.y);
        if (finite && !pos)
            std::abort();  // the last fallback always places a finger
        if (pos && (!within(pos->first, w) || !within(pos->second, h)))
            std::abort();
    } else if (pos) {
        std::abort();  // a key or the wheel has no position
    }
    const auto mapped = map_client_to_surface(&page, w, h, any_number(data), any_number(data));
    if (mapped && (!within(mapped->first, w) || !within(mapped->second, h)))
        std::abort();
}

// Every text the page got since `seen` is what the page protocol declares.
void expect_protocol(const std::vector<std::string>& texts, std::size_t& seen,
                     std::string (*fault)(std::string_view)) {
    for (; seen < texts.size(); ++seen) {
        if (!fault(texts[seen]).empty()) {
            std::abort();
        }
    }
}

void check_game(World& w, std::size_t& seen_states, std::size_t& seen_boards) {
    const PlayView& game = w.game->app().view();
    if (to_string(game.state).empty())
        std::abort();
    const auto& options = game.layout.options;
    if (!options.empty() && (game.focus < 0 || game.focus >= static_cast<int>(options.size()))) {
        std::abort();
    }
    // Whatever the viewport: the design size, an upright stage that holds
    // every option, or the short wide stage of a phone on its side.
    const ScreenSize screen = w.game->app().layout().screen;
    if (!(screen == ScreenSize{1100, 740}) &&
        !(screen.width == 900 && screen.height >= 1100 && screen.height <= 2000) &&
        !(screen.width == 1200 && screen.height >= 480 && screen.height < 600)) {
        std::abort();
    }
    for (const auto& option : options) {
        if (option.x < 0 || option.y < 0 || option.right() > screen.width ||
            option.bottom() > screen.height) {
            std::abort();
        }
    }
    expect_protocol(w.page.boards, seen_boards, boramnip::testing::protocol_check::board_fault);
    if (game.total_score < 0 || game.total_score > game.total_trials)
        std::abort();
    expect_protocol(w.page.states, seen_states, boramnip::testing::protocol_check::state_fault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    World& w = world();
    FuzzedDataProvider data(bytes, size);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    w.page.pending_actions.clear();
    w.page.states.clear();
    w.page.boards.clear();
    w.page.metrics.reset();
    w.page.game_ui = true;
    w.game->app().apply(Command::back());
    w.game->app().apply(Command::menu());
    std::size_t seen_states = 0;
    std::size_t seen_boards = 0;
    int budget = 300;  // frames without drawing
    int draws = 8;

    for (int op = 0; op < 200 && data.remaining_bytes() > 0; ++op) {
        switch (data.ConsumeIntegralInRange(0, 7)) {
            case 0:
                w.page.metrics = any_metrics(data);
                break;
            case 1:
                w.page.pending_actions.push_back(any_word(data));
                break;
            case 2:
            case 3: {
                SDL_Event event = any_event(data);
                SDL_PushEvent(&event);
                break;
            }
            case 4:
                w.page.game_ui = data.ConsumeIntegralInRange(0, 7) != 0;
                break;
            case 5:
            case 6: {
                // Frames without drawing, to reach the end of a toast at
                // fuzzing speed, then one whole frame.
                const int frames = data.ConsumeBool() ? 0 : data.ConsumeIntegralInRange(1, 60);
                for (int i = 0; i < frames && budget > 0; ++i, --budget) {
                    w.game->handle_events();
                    w.game->update();
                    check_game(w, seen_states, seen_boards);
                }
                w.game->handle_events();
                w.game->update();
                w.game->draw();
                check_game(w, seen_states, seen_boards);
                if (--draws == 0) {
                    return 0;
                }
                break;
            }
            default:
                check_touch_pos(data, w.page);
                break;
        }
    }
    return 0;
}

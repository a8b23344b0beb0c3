// A seeded random player drives the real game through SDL's event queue,
// frame by frame, for whole and abandoned games. After every frame it checks
// the game against its own model of what the one deliberate input of that
// frame may do (a burst of input the game must ignore rides along), and
// after every session that exactly one well-formed row with the right status
// and counters reached the log.
//
// The suite runs a short soak. BORAMNIP_SOAK_GAMES=N plays N whole games
// (with abandoned ones between them) and checks that resident memory at the
// end is within 10% of its value after the first 10 games;
// BORAMNIP_SOAK_SEED=S picks another player for runs side by side.

#include "entry.h"
#include "file_bytes.h"
#include "game_fixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <regex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;

// Resident memory once the allocator has handed freed pages back, so that
// two readings compare what is still held rather than where the heap's
// free space happens to lie.
long resident_kib() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

using relko::testing::read_bytes;

// How a game is meant to end.
enum class Plan { Complete, Escape, Close };

// The one input per frame whose effect the model predicts.
enum class Act { None, Arrow, Confirm, Info, Escape, Click, Finger, Quit };

struct Action {
    Act act = Act::None;
    SDL_Keycode key = SDLK_UNKNOWN;
    int x = 0, y = 0;  // surface position of a click or finger
    float fx = 0, fy = 0;
};

// A question answered wrongly, waiting to be asked again.
struct Missed {
    int question = 0;  // its index in the level
    std::vector<int> money;
};

struct Session {
    int answers = 0;  // first answers; practice answers count nowhere
    int correct = 0;
    int level = 0;
    int answers_in_level = 0;
    int correct_in_level = 0;
    int repeats = 0;  // levels played again
    int hints = 0;    // help steps taken: a click or a finger may land on "도움"
    std::deque<Missed> missed;
    bool last_was_practice = false;
};

struct Figures {
    int complete = 0, escaped = 0, closed = 0, restarts = 0, rows = 0;
    int practices = 0, repeats = 0, rests = 0;
    long frames = 0;
};

class Soak {
  public:
    // Abandoned games end after at most `latest_stop` answers; every
    // program opens a window of `screen`.
    Soak(std::uint64_t seed, fs::path log_dir, int latest_stop, ScreenSize screen)
        : rng_(seed), log_dir_(std::move(log_dir)), latest_stop_(latest_stop), screen_(screen) {
        start_program();
    }
    ~Soak() { game_.reset(); }

    // Plays one game from the menu to its planned end and back to the
    // menu (or to a fresh program after a close).
    void play(Plan plan) {
        plan_ = plan;
        stop_after_ = pick(0, latest_stop_);
        done_ = false;
        stop_ = false;
        while (!stop_ && !HasFatalFailure()) {
            step();
        }
    }

    const Figures& figures() const { return figures_; }

    // Between games: the window closes and the program starts afresh.
    void restart() { restart_program(); }

  private:
    // ---- the program -----------------------------------------------------

    void start_program() {
        ensure_media_started();
        game_ = std::make_unique<Game>(screen_);
        game_->use_session_log(
            std::make_unique<relko::SessionLogger>(game_->SESSION_NAME(), log_dir_));
    }

    // What the program does when its window closes, and then a new start.
    void restart_program() {
        finish_program(game_.get());
        game_.reset();
        // A new program starts with an empty event queue.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ++figures_.restarts;
        start_program();
    }

    // ---- the random player -------------------------------------------------

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void push_finger_at(float x, float y, SDL_TouchID touch) {
        SDL_Event event{};
        event.type = SDL_FINGERDOWN;
        event.tfinger.touchId = touch;
        event.tfinger.fingerId = pick(0, 3);
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    void push_plain(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_KEYUP) {
            event.key.keysym.sym = SDLK_SPACE;
        } else if (type == SDL_MOUSEBUTTONUP) {
            event.button.button = SDL_BUTTON_LEFT;
        } else if (type == SDL_MOUSEMOTION) {
            event.motion.x = pick(-50, 1500);
            event.motion.y = pick(-50, 950);
        } else if (type == SDL_WINDOWEVENT) {
            event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            event.window.data1 = pick(1, 3000);
            event.window.data2 = pick(1, 2000);
        }
        SDL_PushEvent(&event);
    }

    // Input that must change nothing: keys the game ignores, held keys,
    // other buttons, touch twins, wheel (it only scrolls the guide).
    void push_noise() {
        static constexpr std::array<SDL_Keycode, 12> ignored = {
            SDLK_a,         SDLK_q,        SDLK_z,      SDLK_0,      SDLK_F1,   SDLK_TAB,
            SDLK_BACKSPACE, SDLK_KP_ENTER, SDLK_LSHIFT, SDLK_DELETE, SDLK_HOME, SDLK_KP_5};
        static constexpr std::array<SDL_Keycode, 8> held = {SDLK_SPACE,  SDLK_RETURN, SDLK_UP,
                                                            SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,
                                                            SDLK_ESCAPE, SDLK_i};
        const int count = chance(0.6) ? 0 : pick(1, 4);
        for (int i = 0; i < count; ++i) {
            switch (pick(0, 9)) {
                case 0:
                    push_key(ignored[pick(0, ignored.size() - 1)]);
                    break;
                case 1:
                    push_key(held[pick(0, held.size() - 1)], true);
                    break;
                case 2:
                    push_click(pick(-50, 1500), pick(-50, 950),
                               chance(0.5) ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE);
                    break;
                case 3:
                    push_click(pick(-50, 1500), pick(-50, 950), SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
                    break;
                case 4:
                    push_finger_at(static_cast<float>(pick(0, 100)) / 100.0f,
                                   static_cast<float>(pick(0, 100)) / 100.0f, SDL_MOUSE_TOUCHID);
                    break;
                case 5:
                    push_wheel(pick(-5, 5));
                    break;
                case 6:
                    push_plain(SDL_KEYUP);
                    break;
                case 7:
                    push_plain(SDL_MOUSEBUTTONUP);
                    break;
                case 8:
                    push_plain(SDL_MOUSEMOTION);
                    break;
                default:
                    push_plain(SDL_WINDOWEVENT);
                    break;
            }
        }
    }

    // A press on an option, or anywhere (on and beside the surface).
    void aim(Action& a) {
        const auto& rects = game_->app().view().layout.options;
        int x = pick(-50, screen_.width + 50);
        int y = pick(-50, screen_.height + 50);
        if (!rects.empty() && chance(0.7)) {
            const Rect& r = rects[pick(0, static_cast<int>(rects.size()) - 1)];
            x = pick(r.x, r.right() - 1);
            y = pick(r.y, r.bottom() - 1);
        }
        // Beside the drawn buttons (the menu's, a level end's choices, the
        // board's), whose own commands their tests check: here a press takes
        // what the focus is on.
        for (const SceneButton& button : game_->scene().buttons) {
            if (button.rect.contains(x, y)) {
                x = 2;
                y = 2;
            }
        }
        for (const ButtonPlace& choice : game_->scene().choices) {
            if (choice.rect.contains(x, y)) {
                x = 2;
                y = 2;
            }
        }
        if (game_->scene().board) {
            for (const ButtonPlace& button : game_->scene().board->buttons) {
                if (button.rect.contains(x, y)) {
                    x = 2;
                    y = 2;
                }
            }
        }
        if (a.act == Act::Click) {
            a.x = x;
            a.y = y;
            return;
        }
        a.fx = static_cast<float>(x) / screen_.width;
        a.fy = static_cast<float>(y) / screen_.height;
        // Where the game places a finger: clamped to the surface, truncated.
        a.x = static_cast<int>(std::clamp<double>(a.fx, 0.0, 1.0) * screen_.width);
        a.y = static_cast<int>(std::clamp<double>(a.fy, 0.0, 1.0) * screen_.height);
    }

    Action press() {
        Action a;
        const int r = pick(0, 2);
        a.act = r == 0 ? Act::Confirm : r == 1 ? Act::Click : Act::Finger;
        if (a.act == Act::Confirm) {
            a.key = chance(0.5) ? SDLK_SPACE : SDLK_RETURN;
        } else {
            aim(a);
        }
        return a;
    }

    Action choose() {
        const PlayState s = game_->app().view().state;
        const bool past_stop = session_.answers >= stop_after_;
        if (s == PlayState::Menu || s == PlayState::Guide) {
            if (chance(0.01)) {
                return {Act::Quit};  // closed before a game: no row
            }
            if (s == PlayState::Menu) {
                if (chance(0.1)) {
                    return {Act::Info, SDLK_i};
                }
                return chance(0.1) ? Action{Act::Escape, SDLK_ESCAPE} : press();
            }
            if (chance(0.4)) {
                return {Act::Escape, SDLK_ESCAPE};
            }
            return chance(0.5) ? press() : Action{};
        }
        if (s == PlayState::Playing || s == PlayState::Feedback || s == PlayState::Walkthrough) {
            if (plan_ == Plan::Escape && past_stop && chance(0.1)) {
                return {Act::Escape, SDLK_ESCAPE};
            }
            if (plan_ == Plan::Close && past_stop && chance(0.1)) {
                return {Act::Quit};
            }
            if (s == PlayState::Feedback) {
                return chance(0.05) ? press() : Action{};
            }
            if (s == PlayState::Walkthrough) {
                // Read a while, then go on; a press too soon is taken by nothing.
                return chance(0.1) ? press() : Action{};
            }
            if (chance(0.3)) {
                static constexpr std::array<SDL_Keycode, 4> arrows = {SDLK_UP, SDLK_DOWN, SDLK_LEFT,
                                                                      SDLK_RIGHT};
                return {Act::Arrow, arrows[pick(0, 3)]};
            }
            return press();
        }
        if (s == PlayState::LevelComplete) {
            if (plan_ == Plan::Close && past_stop && chance(0.2)) {
                return {Act::Quit};
            }
            if (chance(0.2)) {
                return {Act::Escape, SDLK_ESCAPE};  // does nothing here
            }
            // Mostly on, now and then a level again, a rest once an
            // abandoned game has played enough; the keys reach the choice.
            const LevelEnd& end = game_->app().view().level_end;
            LevelChoice wanted = end.rest_offer ? LevelChoice::GoOn : LevelChoice::NextLevel;
            if (end.rest_offer && plan_ == Plan::Escape && past_stop && chance(0.5)) {
                wanted = LevelChoice::Rest;
            } else if (!end.rest_offer && chance(0.1)) {
                wanted = LevelChoice::RepeatLevel;
            }
            const int at = end.choices[0] == wanted ? 0 : 1;
            if (game_->app().view().focus != at) {
                return {Act::Arrow, at == 0 ? SDLK_UP : SDLK_DOWN};
            }
            return press();
        }
        // Game complete: back to the menu, or the window closes.
        if (chance(0.3)) {
            return {Act::Quit};
        }
        return chance(0.5) ? press() : Action{Act::Escape, SDLK_ESCAPE};
    }

    void push(const Action& a) {
        switch (a.act) {
            case Act::None:
                break;
            case Act::Arrow:
            case Act::Confirm:
            case Act::Info:
            case Act::Escape:
                push_key(a.key);
                break;
            case Act::Click:
                push_click(a.x, a.y);
                break;
            case Act::Finger:
                push_finger_at(a.fx, a.fy, 7);
                // The mouse press SDL adds for a touch.
                push_click(a.x, a.y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
                break;
            case Act::Quit:
                push_quit();
                break;
        }
    }

    // ---- the model ---------------------------------------------------------

    // The option the action answers with in the playing state, or -1.
    int chosen_option(const Action& a) const {
        if (a.act == Act::Confirm) {
            return game_->app().view().focus;
        }
        if (a.act == Act::Click || a.act == Act::Finger) {
            // A press in a new question's first moments, or where the last
            // answer was soon after, answers nothing.
            const auto& rects = game_->app().view().layout.options;
            for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
                if (rects[i].contains(a.x, a.y)) {
                    return game_->app().view().takes_press_on(i) ? i : -1;
                }
            }
        }
        return -1;
    }

    static bool is_press(const Action& a) {
        return a.act == Act::Confirm || a.act == Act::Click || a.act == Act::Finger;
    }

    // Where the level goes once an answer's showing ends: another question
    // (its own or a missed one asked again), or its end.
    PlayState after_an_answer() const {
        if (session_.answers_in_level < TRIALS_PER_LEVEL || !session_.missed.empty()) {
            return PlayState::Playing;
        }
        return session_.level + 1 < TOTAL_LEVELS ? PlayState::LevelComplete
                                                 : PlayState::GameComplete;
    }

    // One frame: input, the frame, then every check.
    void step() {
        const PlayView& view = game_->app().view();
        const PlayState before = view.state;
        const int timer_before = view.feedback_timer;
        const bool practice = view.practice;
        const HelpStep help_before = view.help;
        const bool count_waits = view.walkthrough_waits();
        const LevelEnd level_end = view.level_end;
        const LevelChoice focused_choice =
            level_end.choices[static_cast<std::size_t>(std::clamp(view.focus, 0, 1))];
        if (done_ && (before == PlayState::Menu || before == PlayState::Guide)) {
            stop_ = true;
            return;
        }
        const Action a = choose();
        // A press on one of a level end's choice buttons takes that one; any
        // other press the focused one.
        LevelChoice taken_choice = focused_choice;
        if (before == PlayState::LevelComplete && (a.act == Act::Click || a.act == Act::Finger)) {
            const ScreenSize screen = game_->app().layout().screen;
            const int x = a.act == Act::Click ? a.x : static_cast<int>(a.fx * screen.width);
            const int y = a.act == Act::Click ? a.y : static_cast<int>(a.fy * screen.height);
            if (const auto hit = game_->app().button_at(x, y)) {
                taken_choice = hit->kind == Command::Kind::Repeat ? LevelChoice::RepeatLevel
                               : hit->kind == Command::Kind::Rest ? LevelChoice::Rest
                               : level_end.rest_offer             ? LevelChoice::GoOn
                                                                  : LevelChoice::NextLevel;
            }
        }
        const int chosen = before == PlayState::Playing ? chosen_option(a) : -1;
        const bool answering = chosen >= 0;
        const bool right = answering && chosen == view.trial()->correct_index;
        const std::vector<int> money = answering ? view.trial()->money : std::vector<int>{};

        if (chance(0.5)) {
            push_noise();
        }
        push(a);
        if (chance(0.3) && a.act != Act::Quit) {
            push_noise();
        }

        const bool keep = game_->frame();
        ++figures_.frames;
        const PlayState after = game_->app().view().state;
        ASSERT_FALSE(to_string(after).empty());
        if (!game_->app().view().layout.options.empty()) {
            ASSERT_GE(game_->app().view().focus, 0);
            ASSERT_LT(game_->app().view().focus,
                      static_cast<int>(game_->app().view().layout.options.size()));
        }
        ASSERT_GE(game_->app().view().guide_scroll, 0);
        ASSERT_FALSE(game_->app().view().study_phase || game_->app().view().level_study_active())
            << "this game has no study";

        if (a.act == Act::Quit) {
            EXPECT_FALSE(keep);
            EXPECT_EQ(after, before) << "a close changes nothing but ends the loop";
            const bool open = in_session_;
            restart_program();
            if (open) {
                end_session("stopped");
                ++figures_.closed;
            } else {
                expect_rows();
            }
            return;
        }
        ASSERT_TRUE(keep);

        // What this frame may have done.
        PlayState expected = before;
        if (before == PlayState::Menu) {
            if (is_press(a)) {
                expected = PlayState::Playing;
            } else if (a.act == Act::Info) {
                expected = PlayState::Guide;
            }
        } else if (before == PlayState::Guide) {
            if (a.act == Act::Escape || a.act == Act::Click || a.act == Act::Finger) {
                expected = PlayState::Menu;
            }
        } else if (before == PlayState::Playing) {
            if (answering) {
                expected = right ? PlayState::Feedback : PlayState::Walkthrough;
            } else if (a.act == Act::Escape) {
                expected = PlayState::Menu;
            }
        } else if (before == PlayState::Feedback) {
            if (a.act == Act::Escape) {
                expected = PlayState::Menu;
            } else if (timer_before == 1) {
                expected = after_an_answer();
            }
        } else if (before == PlayState::Walkthrough) {
            // No timer: only the player's press goes on, once it settled.
            if (a.act == Act::Escape) {
                expected = PlayState::Menu;
            } else if (is_press(a) && count_waits) {
                expected = after_an_answer();
            }
        } else if (before == PlayState::LevelComplete) {
            if (is_press(a)) {
                const bool rest_next = taken_choice == LevelChoice::NextLevel &&
                                       (session_.level + 1) % LEVELS_BETWEEN_RESTS == 0;
                expected = taken_choice == LevelChoice::Rest ? PlayState::Menu
                           : rest_next                       ? PlayState::LevelComplete
                                                             : PlayState::Playing;
            }
        } else if (before == PlayState::GameComplete) {
            if (is_press(a)) {
                expected = PlayState::Menu;
            }
        }
        ASSERT_EQ(to_string(after), to_string(expected))
            << "from " << to_string(before) << " after act " << static_cast<int>(a.act)
            << " at frame " << figures_.frames;

        // Follow the session as the player caused it.
        if (before == PlayState::Menu && after == PlayState::Playing) {
            ASSERT_FALSE(in_session_);
            in_session_ = true;
            session_ = {};
        }
        if (before == PlayState::Playing && after == PlayState::Playing && in_session_) {
            const HelpStep help_after = game_->app().view().help;
            ASSERT_GE(help_after, help_before) << "help goes only further on one question";
            session_.hints += static_cast<int>(help_after) - static_cast<int>(help_before);
        }
        if (before == PlayState::Playing && answering) {
            if (!practice) {
                if (!right) {
                    session_.missed.push_back({session_.answers_in_level, money});
                }
                ++session_.answers;
                ++session_.answers_in_level;
                session_.correct += right ? 1 : 0;
                session_.correct_in_level += right ? 1 : 0;
            }
            session_.last_was_practice = practice;
        }
        if ((before == PlayState::Feedback || before == PlayState::Walkthrough) &&
            after == PlayState::Playing && game_->app().view().practice) {
            // The oldest missed question, the same money, after another
            // question unless the level's own are all asked.
            ASSERT_FALSE(session_.missed.empty());
            const Missed missed = session_.missed.front();
            session_.missed.pop_front();
            ++figures_.practices;
            EXPECT_EQ(game_->app().view().trial()->money, missed.money);
            if (session_.answers_in_level < TRIALS_PER_LEVEL) {
                EXPECT_FALSE(session_.last_was_practice) << "one practice between two questions";
                EXPECT_LT(missed.question, session_.answers_in_level - 1)
                    << "a missed question right after itself";
            }
        }
        if (after == PlayState::LevelComplete && before != PlayState::LevelComplete) {
            EXPECT_EQ(game_->app().view().level_summary,
                      (LevelSummary{session_.correct_in_level, TRIALS_PER_LEVEL}));
            EXPECT_EQ(game_->app().view().level_end.repeat_first, session_.correct_in_level <= 2);
            EXPECT_FALSE(game_->app().view().level_end.rest_offer);
        }
        if (before == PlayState::LevelComplete && after == PlayState::LevelComplete &&
            is_press(a)) {
            EXPECT_TRUE(game_->app().view().level_end.rest_offer)
                << "after level " << session_.level + 1;
        }
        if (before == PlayState::LevelComplete && after == PlayState::Playing) {
            if (taken_choice == LevelChoice::RepeatLevel) {
                ++session_.repeats;
                ++figures_.repeats;
            } else {
                ++session_.level;
            }
            EXPECT_EQ(game_->app().view().level_index(), session_.level);
            session_.answers_in_level = 0;
            session_.correct_in_level = 0;
            session_.missed.clear();
        }
        if (in_session_) {
            ASSERT_EQ(game_->app().view().total_trials, session_.answers);
            ASSERT_EQ(game_->app().view().total_score, session_.correct);
        }
        if (after == PlayState::GameComplete && before != PlayState::GameComplete) {
            EXPECT_EQ(session_.answers, (TOTAL_LEVELS + session_.repeats) * TRIALS_PER_LEVEL);
            end_session("completed");
            ++figures_.complete;
        } else if (after == PlayState::Menu &&
                   (before == PlayState::Playing || before == PlayState::Feedback ||
                    before == PlayState::Walkthrough || before == PlayState::LevelComplete)) {
            end_session("stopped");
            ++figures_.escaped;
            figures_.rests += before == PlayState::LevelComplete ? 1 : 0;
        } else if (figures_.frames % 500 == 0) {
            expect_rows();
        }
    }

    static bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }

    void end_session(const std::string& status) {
        in_session_ = false;
        done_ = true;
        ++figures_.rows;
        const auto lines = expect_rows();
        if (lines.empty()) {
            return;
        }
        const auto fields = csv_fields(lines.back());
        ASSERT_EQ(fields.size(), 12u) << lines.back();
        static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)");
        EXPECT_EQ(fields[0], "kestro_67_boramnip");
        EXPECT_EQ(fields[1], status);
        EXPECT_TRUE(std::regex_match(fields[2], stamp)) << fields[2];
        EXPECT_TRUE(std::regex_match(fields[3], stamp)) << fields[3];
        EXPECT_GE(std::stoll(fields[4]), 0);
        EXPECT_EQ(fields[5], "ko");
        EXPECT_EQ(fields[6], "0");
        EXPECT_EQ(fields[7], std::to_string(session_.correct));
        EXPECT_EQ(fields[8], std::to_string(session_.answers - session_.correct));
        EXPECT_EQ(fields[9], std::to_string(session_.hints));
        EXPECT_EQ(fields[10], "0");
        EXPECT_EQ(fields[11], std::to_string(session_.correct));
    }

    // The whole file: the header, then one CR LF line per ended session.
    std::vector<std::string> expect_rows() {
        const fs::path file = log_dir_ / "kestro_67_boramnip_sessions.csv";
        if (figures_.rows == 0) {
            EXPECT_FALSE(fs::exists(file));
            return {};
        }
        const std::string text = read_bytes(file);
        EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            << "the log ends in the middle of a line";
        const auto lines = csv_rows(file);
        EXPECT_EQ(static_cast<int>(lines.size()), figures_.rows) << "a row lost or doubled";
        for (const auto& line : lines) {
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        }
        return lines;
    }

    std::mt19937_64 rng_;
    fs::path log_dir_;
    int latest_stop_;
    ScreenSize screen_;
    std::unique_ptr<SdlGame> game_;
    Plan plan_ = Plan::Complete;
    int stop_after_ = 0;
    bool done_ = false;  // this plan's session has ended
    bool stop_ = false;  // ... and the game is back at the menu
    bool in_session_ = false;
    Session session_;
    Figures figures_;
};

class SoakTest : public ::testing::Test {
  protected:
    // The smallest window the game opens: the fastest frames, and a layout
    // of its own.
    static constexpr ScreenSize kSmallest{1100, 740};

    void SetUp() override {
        seed_random_for_tests(20261218);
        log_dir_ = fresh_temp_dir("boramnip-soak");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(log_dir_, ignored);
    }

    fs::path log_dir_;
};

void report(const Figures& f) {
    std::printf(
        "soak: %d completed, %d escaped (%d at a rest), %d closed, %d restarts, %ld frames; "
        "%d practices, %d levels repeated\n",
        f.complete, f.escaped, f.rests, f.closed, f.restarts, f.frames, f.practices, f.repeats);
}

// Split in two so that ctest runs them side by side: a whole game alone
// takes some 14,000 frames (the counts after wrong answers and the practice).
TEST_F(SoakTest, AbandonedGamesKeepEveryInvariantAndLoseNoRow) {
    Soak soak(7, log_dir_, 12, kSmallest);
    for (int i = 0; i < 12 && !HasFatalFailure(); ++i) {
        soak.play(i % 2 == 0 ? Plan::Escape : Plan::Close);
    }
    report(soak.figures());
    EXPECT_GE(soak.figures().escaped + soak.figures().closed, 12);
}

TEST_F(SoakTest, WholeGameThenAbandonedOnesKeepEveryInvariantAndLoseNoRow) {
    Soak soak(11, log_dir_, 12, kSmallest);
    for (Plan plan : {Plan::Complete, Plan::Close, Plan::Escape}) {
        soak.play(plan);
        if (HasFatalFailure()) {
            break;
        }
    }
    report(soak.figures());
    EXPECT_EQ(soak.figures().complete, 1);
}

TEST_F(SoakTest, LongRunKeepsResidentMemoryFlat) {
    const char* games_env = std::getenv("BORAMNIP_SOAK_GAMES");
    if (games_env == nullptr) {
        GTEST_SKIP() << "set BORAMNIP_SOAK_GAMES=N to play N whole games";
    }
    const int games = std::max(20, std::atoi(games_env));
    // Several long runs side by side each play their own games.
    const char* seed_env = std::getenv("BORAMNIP_SOAK_SEED");
    const std::uint64_t seed = seed_env ? std::strtoull(seed_env, nullptr, 10) : 20261218;
    Soak soak(seed, log_dir_, TOTAL_LEVELS * TRIALS_PER_LEVEL - 1, ScreenSize{1440, 900});
    long after_ten = 0;
    const int report_every = std::max(10, games / 20);
    int last_report = 0;
    for (int i = 0; soak.figures().complete < games; ++i) {
        soak.play(i % 3 == 2 ? (i % 2 ? Plan::Close : Plan::Escape) : Plan::Complete);
        if (HasFatalFailure()) {
            return;
        }
        const int done = soak.figures().complete;
        if (after_ten == 0 && done == 10) {
            // Both readings are taken on a fresh program: its own caches
            // (fonts, rendered text) are bounded and go with it, so what
            // remains is what the games before it left behind.
            soak.restart();
            after_ten = resident_kib();
        }
        if (done != last_report && done % report_every == 0) {
            last_report = done;
            std::printf("soak: %d whole games, VmRSS %ld kB\n", done, resident_kib());
            std::fflush(stdout);
        }
    }
    soak.restart();
    const long at_end = resident_kib();
    report(soak.figures());
    std::printf("soak: VmRSS %ld kB after 10 whole games, %ld kB at the end\n", after_ten, at_end);
    ASSERT_GT(after_ten, 0);
    EXPECT_LE(at_end, after_ten + after_ten / 10);
}

}  // namespace
}  // namespace boramnip::testing

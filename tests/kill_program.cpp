// The real engine and logger, played as fast as they go, for the kill test:
// games of a few answers each, ended with Escape, one after another until
// the test kills the program. Each step is reported on stdout (unbuffered,
// so that what was said before a kill reaches the test) after it is done:
//   R          recovery of earlier runs begins      r N   it added N rows
//   s          a game is asked for                  S     its session is open
//   T          its rows carry the tag from now on
//   a          an answer is given                   A R W it is counted (R right,
//                                                         W wrong so far in the game)
//   E          Escape is pressed                    F     the row is written
// Each session's language column carries the tag t<run>.<game> so that the
// test can tell every row's session.
//
// kill_program <log folder> <run number> [--recover-only]
#include "game_fixture.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

namespace {

using boramnip::testing::push_click;
using boramnip::testing::push_key;

void say(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
}

void frame(boramnip::SdlGame& game) {
    game.handle_events();
    game.update();
    game.draw();
}

std::string_view state_of(const boramnip::Game& game) {
    return boramnip::to_string(game.app().view().state);
}

// The exit status of a run that went wrong; the reason is said as "X ...".
constexpr int kFailed = 3;

// One frame after an input; false (the reason said) unless the game is then
// in `want`.
bool frame_reaches(boramnip::Game& game, std::string_view want, const char* fault) {
    frame(game);
    if (state_of(game) == want) {
        return true;
    }
    say("X " + std::string(fault) + ": " + std::string(state_of(game)));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        return 2;
    }
    const std::string run = argv[2];
    const bool recover_only = argc > 3 && std::strcmp(argv[3], "--recover-only") == 0;
    const boramnip::MediaSession media;
    boramnip::seed_random_for_tests(std::stoull(run));
    boramnip::Game game(boramnip::ScreenSize{1440, 900});
    game.use_session_log(std::make_unique<relko::SessionLogger>(game.SESSION_NAME(), argv[1]));
    say("R");
    say("r " + std::to_string(game.session_log().recover()));
    if (recover_only) {
        return 0;
    }

    std::mt19937 choose(static_cast<unsigned>(std::stoul(run)));
    for (int session = 0;; ++session) {
        say("s");
        push_key(SDLK_SPACE);
        if (!frame_reaches(game, "playing", "no game after Space")) {
            return kFailed;
        }
        say("S");
        game.session_log().set_language("t" + run + "." + std::to_string(session));
        game.session_log().checkpoint();
        say("T");
        // Up to four answers: the game stays on its first level.
        const int answers = static_cast<int>(choose() % 5);
        int right = 0;
        int wrong = 0;
        for (int i = 0; i < answers; ++i) {
            const auto& trial = *game.app().view().trial();
            const bool correct = choose() % 2 == 0;
            const int index =
                correct ? trial.correct_index
                        : (trial.correct_index + 1) % static_cast<int>(trial.options.size());
            const auto& rect = game.app().view().layout.options.at(static_cast<std::size_t>(index));
            say("a");
            push_click(rect.centerx(), rect.centery());
            if (!frame_reaches(game, correct ? "feedback" : "walkthrough",
                               "no feedback after an answer")) {
                return kFailed;
            }
            (correct ? right : wrong) += 1;
            say("A " + std::to_string(right) + " " + std::to_string(wrong));
            // The toast's countdown, frame by frame as in the game; a wrong
            // answer's count is left with Space once it takes it.
            const int showing =
                correct ? boramnip::FEEDBACK_DURATION : boramnip::WALKTHROUGH_SETTLE_FRAMES;
            for (int f = 0; f < showing; ++f) {
                frame(game);
            }
            if (!correct) {
                push_key(SDLK_SPACE);
                frame(game);
            }
            // A missed question asked again: answered right, which no row counts.
            while (game.app().view().practice && state_of(game) == "playing") {
                const auto& again = game.app().view().layout.options.at(
                    static_cast<std::size_t>(game.app().view().trial()->correct_index));
                push_click(again.centerx(), again.centery());
                for (int f = 0; f <= boramnip::FEEDBACK_DURATION; ++f) {
                    frame(game);
                }
            }
        }
        say("E");
        push_key(SDLK_ESCAPE);
        if (!frame_reaches(game, "menu", "no menu after Escape")) {
            return kFailed;
        }
        say("F");
    }
}

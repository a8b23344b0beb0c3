// The real engine and logger (tests/kill_program.cpp) killed with SIGKILL at
// random moments, hundreds of times: while starting, while turning an earlier
// run's journal into its row, on the menu, during and after an answer and
// while a row is written. Then: the log starts with its header, holds only
// whole, well-formed rows, and every session that was open ends as exactly
// one row, none doubled, in the order played.
//
// BORAMNIP_KILL_ROUNDS sets the number of kills (default 250).

#include "child_process.h"
#include "log_test_support.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using relko::testing::ChildErrors;
using relko::testing::ChildProcess;
using relko::testing::csv_fields;
using relko::testing::kSessionLogHeader;
using relko::testing::log_rows;
using relko::testing::read_bytes;

// Where a kill is aimed: at a random time, or just after the program says it
// begins recovery, an answer or Escape.
enum class Aim { anywhere, recovery, answer, finish };

struct Outcome {
    std::string trace;
    bool killed = false;
    int status = 0;
};

// Runs the program once; kills it `delay` after the start (anywhere) or
// after the first report of the aimed step. Without an aim it runs to its
// end (--recover-only).
Outcome run_program(const fs::path& dir, int run, std::optional<Aim> aim,
                    std::chrono::microseconds delay) {
    std::vector<std::string> args{dir.string(), std::to_string(run)};
    if (!aim) {
        args.emplace_back("--recover-only");
    }
    ChildProcess child({BORAMNIP_KILL_PROGRAM,
                        args,
                        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                        ChildErrors::inherited});
    Outcome outcome;
    const char marker = !aim                    ? '\0'
                        : *aim == Aim::recovery ? 'R'
                        : *aim == Aim::answer   ? 'a'
                        : *aim == Aim::finish   ? 'E'
                                                : '\0';
    const auto begun = Clock::now();
    std::optional<Clock::time_point> kill_at;
    if (aim && *aim == Aim::anywhere) {
        kill_at = begun + delay;
    }
    while (!child.ended()) {
        const auto now = Clock::now();
        if (!outcome.killed && aim && !kill_at && now - begun > std::chrono::seconds(3)) {
            kill_at = now;  // the aimed step never came: kill anyway
        }
        if (!outcome.killed && kill_at && now >= *kill_at) {
            child.signal(SIGKILL);
            outcome.killed = true;
        }
        if (now - begun > std::chrono::seconds(120)) {
            child.signal(SIGKILL);
            outcome.trace += "X no end within 120 s\n";
            outcome.killed = true;
        }
        const std::size_t seen = child.output().size();
        child.step(std::chrono::milliseconds(kill_at && !outcome.killed ? 0 : 1));
        const std::string& trace = child.output();
        if (marker != '\0' && !kill_at) {
            for (std::size_t i = seen; i < trace.size(); ++i) {
                if (trace[i] == marker && (i == 0 || trace[i - 1] == '\n')) {
                    kill_at = Clock::now() + delay;
                    break;
                }
            }
        }
    }
    outcome.trace = child.output() + outcome.trace;
    outcome.status = child.status();
    if (!outcome.killed && outcome.status != 0) {
        outcome.trace += "X ended by itself with status " + std::to_string(outcome.status) + "\n";
    }
    return outcome;
}

// One session as the program reported it.
struct Session {
    std::string tag;
    // The program said its rows carry the tag. Until then a kill may leave
    // no row, or one with the tag or with the engine's own language.
    bool tagged = false;
    int right = 0;
    int wrong = 0;
    bool answering = false;  // killed between an answer and its report
};

std::vector<std::string> trace_lines(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What the kill interrupted, from the last complete report.
std::string phase_of(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return "starting up";
    }
    static const std::map<char, std::string> kPhases = {
        {'R', "recovering an earlier run's session"},
        {'r', "on the menu"},
        {'F', "on the menu"},
        {'s', "opening a session"},
        {'S', "in a game, before an answer"},
        {'T', "in a game, before an answer"},
        {'a', "during an answer"},
        {'A', "after an answer"},
        {'E', "writing the row"},
    };
    const auto it = kPhases.find(lines.back()[0]);
    return it != kPhases.end() ? it->second : "other: " + lines.back();
}

unsigned env_number(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::stoul(text)) : fallback;
}

class KillTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (HasFailure()) {
            temp_.keep();
            std::printf("log and traces kept in %s\n", root_.c_str());
        }
    }
    relko::testing::TempDir temp_{"boramnip-kill"};
    const fs::path& root_ = temp_.path();
};

TEST_F(KillTest, EverySessionEndsAsExactlyOneWholeRow) {
    const unsigned rounds = env_number("BORAMNIP_KILL_ROUNDS", 250);
    const fs::path dir = root_ / "logs";
    std::mt19937 pick(env_number("BORAMNIP_KILL_SEED", std::random_device{}()));

    // Sessions in the order played.
    std::vector<Session> expected;
    std::map<std::string, int> phases;
    int recovered = 0;
    std::string all_traces;
    const auto started = Clock::now();
    for (unsigned run = 1; run <= rounds + 1; ++run) {
        const bool last = run == rounds + 1;
        std::optional<Aim> aim;
        std::chrono::microseconds delay{0};
        if (!last) {
            const unsigned dice = pick() % 20;
            aim = dice < 10   ? Aim::anywhere
                  : dice < 13 ? Aim::recovery
                  : dice < 17 ? Aim::answer
                              : Aim::finish;
            // Recovery takes well under a millisecond; a row's write and an
            // answer's frame a few.
            delay = std::chrono::microseconds(aim == Aim::anywhere   ? pick() % 400000
                                              : aim == Aim::recovery ? pick() % 700
                                                                     : pick() % 3000);
        }
        const Outcome outcome = run_program(dir, static_cast<int>(run), aim, delay);
        all_traces += "== run " + std::to_string(run) + "\n" + outcome.trace;
        const auto lines = trace_lines(outcome.trace);
        if (!last) {
            ASSERT_TRUE(outcome.killed) << outcome.trace;
            ++phases[phase_of(lines)];
        } else {
            ASSERT_FALSE(outcome.killed) << outcome.trace;
        }
        int game = -1;
        for (const std::string& line : lines) {
            ASSERT_NE(line[0], 'X') << "run " << run << ": " << line;
            switch (line[0]) {
                case 's':
                    ++game;
                    expected.push_back({});
                    expected.back().tag = std::string("t")
                                              .append(std::to_string(run))
                                              .append(".")
                                              .append(std::to_string(game));
                    break;
                case 'T':
                    expected.back().tagged = true;
                    break;
                case 'r':
                    recovered += std::stoi(line.substr(2));
                    break;
                case 'a':
                    expected.back().answering = true;
                    break;
                case 'A': {
                    std::istringstream in(line.substr(1));
                    in >> expected.back().right >> expected.back().wrong;
                    expected.back().answering = false;
                    break;
                }
                default:
                    break;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    const std::string text = read_bytes(dir / "kestro_67_boramnip_sessions.csv");
    std::ofstream(root_ / "traces.txt") << all_traces;
    ASSERT_EQ(text.compare(0, kSessionLogHeader.size(), kSessionLogHeader), 0)
        << "the header first";
    ASSERT_GE(text.size(), 2u);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n") << "half a line at the end";
    const std::vector<std::string> rows = log_rows(text);

    const std::regex stamp("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}");
    const std::regex count("\\d+");
    std::size_t next = 0;
    int tagged = 0;
    int with_answers = 0;
    int untagged_rows = 0;
    // Nothing but the log is left: no journal, lock or unfinished file.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename(), "kestro_67_boramnip_sessions.csv");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto fields = csv_fields(rows[i]);
        ASSERT_EQ(fields.size(), 12u) << "row " << i << ": " << rows[i];
        EXPECT_EQ(fields[0], "kestro_67_boramnip") << rows[i];
        EXPECT_EQ(fields[1], "stopped") << rows[i];
        EXPECT_TRUE(std::regex_match(fields[2], stamp) && std::regex_match(fields[3], stamp))
            << rows[i];
        for (std::size_t f : {4u, 6u, 7u, 8u, 9u, 10u, 11u}) {
            EXPECT_TRUE(std::regex_match(fields[f], count)) << "column " << f << ": " << rows[i];
        }
        EXPECT_EQ(fields[11], fields[7]) << rows[i];
        // Sessions that may have left no row are passed over.
        while (next < expected.size() && !expected[next].tagged && fields[5] != "ko" &&
               fields[5] != expected[next].tag) {
            ++next;
        }
        ASSERT_LT(next, expected.size()) << "a row of no session (doubled?): " << rows[i];
        const Session& session = expected[next];
        if (!session.tagged) {
            EXPECT_TRUE(fields[5] == "ko" || fields[5] == session.tag) << rows[i];
            EXPECT_EQ(fields[7] + "," + fields[8], "0,0") << rows[i];
            ++untagged_rows;
        } else {
            ASSERT_EQ(fields[5], session.tag) << "row " << i << " out of order or doubled";
            const int right = std::stoi(fields[7]);
            const int wrong = std::stoi(fields[8]);
            const bool exact = right == session.right && wrong == session.wrong;
            const bool one_more = session.answering &&
                                  right + wrong == session.right + session.wrong + 1 &&
                                  right >= session.right && wrong >= session.wrong;
            EXPECT_TRUE(exact || one_more) << rows[i] << " for a session of " << session.right
                                           << " right, " << session.wrong << " wrong";
            ++tagged;
            with_answers += right + wrong > 0 ? 1 : 0;
        }
        ++next;
    }
    for (; next < expected.size(); ++next) {
        EXPECT_FALSE(expected[next].tagged) << "session " << expected[next].tag << " has no row";
    }

    std::printf(
        "%u kills in %.1f s: %zu rows, %d of them of sessions with answers, %d of "
        "sessions killed while opening, %d rows recovered from journals\n",
        rounds, seconds, rows.size(), with_answers, untagged_rows, recovered);
    for (const auto& [phase, times] : phases) {
        std::printf("  killed %-36s %4d times\n", phase.c_str(), times);
    }
}

}  // namespace

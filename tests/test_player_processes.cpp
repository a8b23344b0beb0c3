// Several copies of the game on one device at once (Linux: fork, signals):
// programs adding players at the same moment lose none and give no number
// or name twice, and programs killed in the middle of two players' games
// leave each row in its own player's log and each player's level to go
// on from.

#include "platform/player_files.h"

#include "player_files_support.h"
#include "programs_at_once.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace boramnip;
using boramnip::testing::PlayerFilesPlace;
using boramnip::testing::sessions_in;

class PlayerProcessesTest : public ::testing::Test {
  protected:
    // A hang shows as a failure, not as a test that never ends.
    void SetUp() override { alarm(60); }
    void TearDown() override { alarm(0); }
};

// The exit status of a program that added its own players and, once, the
// name every program tries: how many of those tries it won.
constexpr int kTaken = 0;
constexpr int kWon = 10;

TEST_F(PlayerProcessesTest, ProgramsAddingPlayersAtOnceLoseNone) {
    constexpr int kRounds = 8;
    constexpr int kPrograms = 4;
    constexpr int kAddsEach = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayerFilesPlace place("player-processes");
        const std::vector<int> statuses = run_programs_at_once(kPrograms, [&](int p) {
            int status = kTaken;
            PlayerFiles store = place.store();
            for (int i = 0; i < kAddsEach; ++i) {
                const std::string name = "사람" + std::to_string(p) + "-" + std::to_string(i);
                if (!store.add_player(name).ok()) {
                    return 1;
                }
                if (i == p % kAddsEach) {
                    const RosterChange same = store.add_player("같은 이름");
                    if (same.ok()) {
                        status = kWon;
                    } else if (same.problem != RosterProblem::name_taken) {
                        return 3;
                    }
                }
            }
            return status;
        });
        ASSERT_EQ(statuses.size(), static_cast<std::size_t>(kPrograms));
        int won = 0;
        for (const int status : statuses) {
            ASSERT_TRUE(status == kTaken || status == kWon) << status;
            won += status == kWon ? 1 : 0;
        }
        EXPECT_EQ(won, 1) << "the same name taken by one program only";

        const Roster roster = place.store().roster();
        ASSERT_EQ(roster.size(), 1u + kPrograms * kAddsEach + 1);
        std::set<std::string> names;
        std::set<PlayerId> numbers;
        for (const Player& player : roster.players()) {
            names.insert(player.name);
            numbers.insert(player.id);
            if (player.id != kFirstPlayer) {
                EXPECT_TRUE(fs::is_directory(place.folder_of(player.id))) << player.id;
            }
        }
        EXPECT_EQ(names.size(), roster.size());
        EXPECT_EQ(*numbers.rbegin(), static_cast<PlayerId>(roster.size())) << "no number skipped";
        for (int p = 0; p < kPrograms; ++p) {
            for (int i = 0; i < kAddsEach; ++i) {
                EXPECT_EQ(names.count("사람" + std::to_string(p) + "-" + std::to_string(i)), 1u);
            }
        }
        EXPECT_EQ(names.count("같은 이름"), 1u);
    }
}

// Two programs, two players, each killed in the middle of a level: the
// next start writes each one's "stopped" row into that player's own log
// and offers each the level they were on.
TEST_F(PlayerProcessesTest, KilledGamesComeBackInTheirOwnLogsAtTheirOwnLevels) {
    PlayerFilesPlace place("player-processes-killed");
    {
        PlayerFiles store = place.store();
        ASSERT_EQ(store.add_player("김철수").player, 2);
    }
    struct Game {
        PlayerId player;
        int level_index;
        int right;
    };
    const std::vector<Game> games{{kFirstPlayer, 4, 3}, {2, 8, 2}};
    std::vector<pid_t> programs;
    for (const Game& game : games) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            try {
                PlayerFiles store = place.store();
                store.level_started(game.player, game.level_index);
                auto log = store.session_log(game.player, place.clock.shared());
                log->start();
                for (int i = 1; i <= game.right; ++i) {
                    log->increment(relko::SessionCounter::correct_actions);
                    log->set_counter(relko::SessionCounter::score, i);
                    log->checkpoint();
                }
                if (write(ready[1], "x", 1) != 1) {
                    _exit(2);
                }
                for (;;) {
                    pause();  // killed here, in the middle of the level
                }
            } catch (...) {
                _exit(1);
            }
        }
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        programs.push_back(pid);
    }
    for (const pid_t pid : programs) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    }

    PlayerFiles next = place.store();
    EXPECT_EQ(next.recover_sessions(), 2u);
    EXPECT_EQ(sessions_in(place.log_of(place.logs())), std::vector<std::string>{"stopped 3"});
    EXPECT_EQ(sessions_in(place.log_of(place.folder_of(2))), std::vector<std::string>{"stopped 2"});
    EXPECT_EQ(resume_level_index(next.level_reached(kFirstPlayer)), 4);
    EXPECT_EQ(resume_level_index(next.level_reached(2)), 8);
    EXPECT_EQ(next.recover_sessions(), 0u);
}

}  // namespace

// The players on a device kept in files beside the log, on every platform
// (under Wine too): the first start as today, each player's own log in the
// log's format, the roster and the progress read by another program,
// removal that moves a log aside, sessions left open recovered into their
// own player's log, and a roster damaged, missing, a link or a folder:
// no log lost or followed, the damaged file kept aside. The same port
// checked on the fake that tests of its users take.

#include "content/language.h"
#include "platform/player_files.h"
#include "platform/progress_file.h"
#include "platform/roster_file.h"
#include "records/records_view.h"
#include "shared/utf8_path.h"

#include "fake_roster_store.h"
#include "player_files_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace boramnip;
using boramnip::testing::PlayerFilesPlace;
using boramnip::testing::sessions_in;
using relko::testing::read_bytes;
using relko::testing::write_bytes;

using Sessions = std::vector<std::string>;

// Joins number and name, as in "2 김철수", so one comparison covers the numbers, the names and their
// order.
std::vector<std::string> names_of(const Roster& roster) {
    std::vector<std::string> names;
    for (const Player& p : roster.players()) {
        names.push_back(std::to_string(p.id) + " " + p.name);
    }
    return names;
}

// Sorted, because a folder is listed in no fixed order. Errors end the loop instead of throwing,
// so a folder that does not exist gives an empty list, just as an empty folder does.
std::vector<std::string> entries_of(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(relko::path_to_utf8(it->path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Returns false where links cannot be made, such as on Windows without the right to do so, and the
// callers then skip. symlink_status looks at the link itself and not at its target. The folder
// flag matters on Windows, where links to folders are a kind of their own.
bool make_link(const fs::path& target, const fs::path& link, bool folder) {
    std::error_code ec;
    if (folder) {
        fs::create_directory_symlink(target, link, ec);
    } else {
        fs::create_symlink(target, link, ec);
    }
    return !ec && fs::is_symlink(fs::symlink_status(link, ec));
}

class PlayerFilesTest : public ::testing::Test {
  protected:
    PlayerFilesPlace place_{"player-files"};
    fs::path roster_file() const { return place_.logs() / "g_players.csv"; }
};

TEST_F(PlayerFilesTest, FirstStartIsTodaysGameAndTouchesNothing) {
    PlayerFiles store = place_.store();
    const Roster roster = store.roster();
    EXPECT_EQ(names_of(roster), Sessions{"1 처음 하신 분"});
    EXPECT_FALSE(fs::exists(place_.logs())) << "nothing made before the first session";
    // The first player's log lies directly in the log folder and not in a numbered one, so a log
    // from before there were players is theirs without being moved.
    const relko::SessionLogPlace first = store.log_place(kFirstPlayer);
    EXPECT_EQ(first.dir, place_.logs());
    EXPECT_EQ(first.fallback, place_.fallback());

    place_.play(store, kFirstPlayer, 3);
    EXPECT_EQ(sessions_in(place_.log_of(place_.logs())), Sessions{"completed 3"});
    EXPECT_EQ(entries_of(place_.logs()), Sessions{"g_sessions.csv"}) << "no roster yet";
    // The session was finished normally, so there is nothing to recover.
    EXPECT_EQ(store.recover_sessions(), 0u);
}

TEST_F(PlayerFilesTest, AnInstallationsLogStaysTheFirstPlayersAndEachPlayerGetsTheirOwn) {
    PlayerFiles store = place_.store();
    place_.play(store, kFirstPlayer, 1);
    const std::string history = read_bytes(place_.log_of(place_.logs()));

    // The blanks around the name are dropped, as the list of names further down shows, and the new
    // player gets the next number, 2.
    const RosterChange kim = store.add_player("  김철수 ");
    ASSERT_TRUE(kim.ok());
    EXPECT_EQ(kim.player, 2);
    EXPECT_TRUE(fs::is_directory(place_.folder_of(2)));
    // Adding a player writes the roster and makes a folder, but must not change a byte of the log
    // that was there before.
    EXPECT_EQ(read_bytes(place_.log_of(place_.logs())), history);

    place_.play(store, 2, 4);
    place_.play(store, kFirstPlayer, 5);
    EXPECT_EQ(sessions_in(place_.log_of(place_.folder_of(2))), Sessions{"completed 4"});
    EXPECT_EQ(sessions_in(place_.log_of(place_.logs())), (Sessions{"completed 1", "completed 5"}));
    // The records read each player's log as they read the one log of old.
    const relko::SessionLogReading reading =
        read_records(read_bytes(place_.log_of(place_.folder_of(2))),
                     std::chrono::floor<std::chrono::days>(
                         relko::LogTime{std::chrono::sys_days{std::chrono::year{2025} / 3 / 14}}));
    EXPECT_EQ(reading.kind, relko::SessionLogKind::session_log);
    EXPECT_EQ(reading.summary.unreadable_rows, 0);
    EXPECT_EQ(reading.summary.other_game_rows, 1) << "the test's game, not this game's";

    // Another program reads the same players, numbers, names and colours.
    PlayerFiles other = place_.store();
    // A second store on the same folders stands for another program. It can know the new player
    // from the files alone.
    EXPECT_EQ(other.roster(), store.roster());
    EXPECT_EQ(names_of(other.roster()), (Sessions{"1 처음 하신 분", "2 김철수"}));
    EXPECT_NE(other.roster().find(2)->color, other.roster().find(1)->color);
    EXPECT_EQ(other.add_player("김철수").problem, RosterProblem::name_taken);
    EXPECT_EQ(other.add_player("").problem, RosterProblem::empty_name);

    const auto rows = read_roster_file(read_bytes(roster_file()));
    EXPECT_TRUE(rows.whole);
    // The first player's row has the same time as the second's, because the roster is first
    // written when a second player is added. Lines end in CRLF.
    EXPECT_EQ(read_bytes(roster_file()),
              "id,name,added_at,color\r\n1,처음 하신 분,2025-03-14T10:02:10,0\r\n"
              "2,김철수,2025-03-14T10:02:10,1\r\n");
}

TEST_F(PlayerFilesTest, RenameAndProgressSeenByTheNextProgram) {
    PlayerFiles store = place_.store();
    const PlayerId kim = store.add_player("김철수").player;
    // For rename_player an empty result means success. Renaming the first player to the same name
    // must then fail, since the new name counts as taken at once.
    EXPECT_EQ(store.rename_player(kim, "김영수"), std::nullopt);
    EXPECT_EQ(store.rename_player(kFirstPlayer, "김영수"), RosterProblem::name_taken);
    EXPECT_EQ(store.rename_player(9, "아무개"), RosterProblem::no_such_player);
    EXPECT_EQ(names_of(place_.store().roster()), (Sessions{"1 처음 하신 분", "2 김영수"}));

    EXPECT_EQ(store.level_reached(kim), std::nullopt);
    // Levels are indexes from 0. Level 4 was started but not finished, so play resumes at 4; once
    // it is finished, it resumes at 5.
    store.level_started(kim, 4);
    EXPECT_EQ(place_.store().level_reached(kim), (LevelReached{4, false}));
    EXPECT_EQ(resume_level_index(place_.store().level_reached(kim)), 4);
    store.level_finished(kim, 4);
    EXPECT_EQ(resume_level_index(place_.store().level_reached(kim)), 5);
    EXPECT_EQ(place_.store().level_reached(kFirstPlayer), std::nullopt) << "each their own";
    // After the last level there is no next one. The result is nullopt, so no index past the end
    // can come out.
    store.level_finished(kim, TOTAL_LEVELS - 1);
    EXPECT_EQ(resume_level_index(place_.store().level_reached(kim)), std::nullopt)
        << "a game that reached the end starts over";
    // The file holds a single row, the latest note, and not a history of the levels played.
    EXPECT_EQ(read_bytes(place_.folder_of(kim) / "g_progress.csv"),
              "level,level_finished,noted_at\r\n20,1,2025-03-14T10:02:07\r\n");

    // The later note counts, wherever it went.
    place_.clock.pass(std::chrono::hours(1));
    // This note lies in the fallback folder and is dated midnight on 15 March, later than the note
    // of 14 March in the player's own folder. It wins by its time, although the other note tells
    // of a higher level.
    fs::create_directories(place_.fallback() / "g_players" / "2");
    write_bytes(
        place_.fallback() / "g_players" / "2" / "g_progress.csv",
        progress_file_text(
            {{6, false}, relko::LogTime{std::chrono::sys_days{std::chrono::year{2025} / 3 / 15}}}));
    EXPECT_EQ(store.level_reached(kim), (LevelReached{6, false}));
    // A damaged note offers nothing rather than a wrong level.
    write_bytes(place_.logs() / "g_progress.csv", "level,level_finished,noted_at\r\n0,1,x\r\n");
    EXPECT_EQ(store.level_reached(kFirstPlayer), std::nullopt);
}

TEST_F(PlayerFilesTest, ARemovedPlayersLogIsMovedAsideNeverDeleted) {
    PlayerFiles store = place_.store();
    const PlayerId kim = store.add_player("김철수").player;
    place_.play(store, kim, 3);
    store.level_started(kim, 1);
    const std::string log = read_bytes(place_.log_of(place_.folder_of(kim)));
    // Rows that once had to go to the fallback folder go with the rest.
    const fs::path elsewhere = place_.fallback() / "g_players" / "2";
    // Gives the player a second folder outside the log folder, as a session makes when its usual
    // place cannot be written.
    fs::create_directories(elsewhere);
    write_bytes(place_.log_of(elsewhere), std::string(relko::kSessionLogHeader) + "g,x\r\n");

    // A folder of that name already there (a number given again after the
    // removed folders were cleared away) is never replaced.
    const fs::path taken = place_.logs() / "g_players" / "removed" / "2-2025-03-14";
    // Takes the name the removal would use, number and date, so the store has to find another: it
    // adds -2 and leaves the existing folder empty.
    fs::create_directories(taken);

    const RemovedPlayer removed = store.remove_player(kim);
    ASSERT_TRUE(removed.ok());
    EXPECT_TRUE(fs::is_empty(taken));
    const fs::path aside = place_.logs() / "g_players" / "removed" / "2-2025-03-14-2";
    EXPECT_EQ(removed.moved_to, relko::path_to_utf8(aside));
    EXPECT_FALSE(fs::exists(place_.folder_of(kim)));
    EXPECT_EQ(read_bytes(place_.log_of(aside)), log);
    // The removal adds g_player.csv, which holds the player's roster row. The name would otherwise
    // be lost with the roster entry, and a folder moved back could not bring it along.
    EXPECT_EQ(entries_of(aside), (Sessions{"g_player.csv", "g_progress.csv", "g_sessions.csv"}));
    EXPECT_EQ(read_roster_file(read_bytes(aside / "g_player.csv")).players.at(0).name, "김철수");
    const fs::path elsewhere_aside = place_.fallback() / "g_players" / "removed" / "2-2025-03-14";
    // The fallback folder is set aside in its own tree. It gets the plain name without -2, because
    // there the name was free.
    EXPECT_TRUE(fs::exists(place_.log_of(elsewhere_aside)));
    EXPECT_FALSE(fs::exists(elsewhere));

    EXPECT_EQ(names_of(place_.store().roster()), Sessions{"1 처음 하신 분"});
    EXPECT_EQ(store.remove_player(kim).problem, RosterProblem::no_such_player);
    EXPECT_EQ(store.remove_player(kFirstPlayer).problem, RosterProblem::last_player);
    // The number stays the removed player's.
    EXPECT_EQ(place_.store().add_player("박영희").player, 3);

    // Moved back by hand, the folder brings its player back, name and all.
    fs::rename(aside, place_.folder_of(kim));
    // Player 2 is in the roster again with the old name, beside player 3, who was added in the
    // meantime. This works because 2 was not given away after the removal.
    EXPECT_EQ(names_of(place_.store().roster()),
              (Sessions{"1 처음 하신 분", "2 김철수", "3 박영희"}));
    EXPECT_EQ(read_bytes(place_.log_of(place_.folder_of(kim))), log);
}

TEST_F(PlayerFilesTest, RemovingTheFirstPlayerMovesOnlyTheirFiles) {
    PlayerFiles store = place_.store();
    place_.play(store, kFirstPlayer, 2);
    store.level_started(kFirstPlayer, 3);
    // The first player shares the log folder with the roster, the other players and other games.
    // These two files mark the border: the report belongs to the player and moves, the other
    // game's log stays.
    write_bytes(place_.logs() / "g_report.html", "<html>");
    write_bytes(place_.logs() / "other_sessions.csv", "another game's log");
    const std::string log = read_bytes(place_.log_of(place_.logs()));
    // A second player is needed first, since the last one left cannot be removed.
    const PlayerId kim = store.add_player("김철수").player;

    const RemovedPlayer removed = store.remove_player(kFirstPlayer);
    ASSERT_TRUE(removed.ok());
    const fs::path aside = place_.logs() / "g_players" / "removed" / "1-2025-03-14";
    EXPECT_EQ(removed.moved_to, relko::path_to_utf8(aside));
    EXPECT_EQ(entries_of(aside),
              (Sessions{"g_player.csv", "g_progress.csv", "g_report.html", "g_sessions.csv"}));
    EXPECT_EQ(read_bytes(place_.log_of(aside)), log);
    // g_players.csv and the g_players folder begin like the player's own files but serve
    // everybody, so moving whatever begins with g_ would take the roster away.
    EXPECT_EQ(entries_of(place_.logs()),
              (Sessions{"g_players", "g_players.csv", "other_sessions.csv"}));
    EXPECT_EQ(names_of(place_.store().roster()), Sessions{"2 김철수"});
    EXPECT_EQ(store.remove_player(kim).problem, RosterProblem::last_player);
}

TEST_F(PlayerFilesTest, APlayerWhoseGameIsOpenIsNotRemoved) {
    PlayerFiles store = place_.store();
    const PlayerId kim = store.add_player("김철수").player;
    {
        // The session is open in one store while another is asked to remove the player, so the
        // refusal cannot come from what the second store itself has started. Once the log is
        // finished and destroyed at the end of the block, the same request succeeds.
        auto playing = store.session_log(kim, place_.clock.shared());
        playing->start();
        EXPECT_EQ(place_.store().remove_player(kim).problem, RosterProblem::playing_now);
        EXPECT_TRUE(fs::is_directory(place_.folder_of(kim)));
        playing->finish("stopped");
    }
    EXPECT_TRUE(place_.store().remove_player(kim).ok());
}

// Sessions of three players left open as killed programs leave them come
// back at the next start, each as one row in its own player's log.
TEST_F(PlayerFilesTest, SessionsLeftOpenComeBackEachInItsOwnPlayersLog) {
    {
        PlayerFiles store = place_.store();
        ASSERT_EQ(store.add_player("김철수").player, 2);
        ASSERT_EQ(store.add_player("이영희").player, 3);
        // Gives player 2 a finished session before the open one, to show that the recovered row is
        // added behind it and does not replace it.
        place_.play(store, 2, 7);
        place_.leave_open(store, kFirstPlayer, 1);
        place_.leave_open(store, 2, 2);
        place_.leave_open(store, 3, 3);
    }
    PlayerFiles next = place_.store();
    // One session for each of the three players. The numbers 1, 2 and 3 given to leave_open come
    // back in the matching logs, so a row put in the wrong log would be seen.
    EXPECT_EQ(next.recover_sessions(), 3u);
    EXPECT_EQ(sessions_in(place_.log_of(place_.logs())), Sessions{"stopped 1"});
    EXPECT_EQ(sessions_in(place_.log_of(place_.folder_of(2))),
              (Sessions{"completed 7", "stopped 2"}));
    EXPECT_EQ(sessions_in(place_.log_of(place_.folder_of(3))), Sessions{"stopped 3"});
    EXPECT_EQ(entries_of(place_.folder_of(3)), Sessions{"g_sessions.csv"}) << "no journal left";
    EXPECT_EQ(place_.store().recover_sessions(), 0u) << "each row once";
}

TEST_F(PlayerFilesTest, AKilledGameGoesOnAtTheLevelItWasOn) {
    {
        PlayerFiles store = place_.store();
        const PlayerId kim = store.add_player("김철수").player;
        store.level_started(kim, 0);
        store.level_finished(kim, 0);
        store.level_started(kim, 1);
        store.level_finished(kim, 1);
        // Level 2 is started and not finished when the program ends, so the game resumes there and
        // not at 3. The text shows levels counted from 1, so index 2 reads as 3단계.
        store.level_started(kim, 2);
        place_.leave_open(store, kim, 11);
    }
    PlayerFiles next = place_.store();
    EXPECT_EQ(next.recover_sessions(), 1u);
    EXPECT_EQ(sessions_in(place_.log_of(place_.folder_of(2))), Sessions{"stopped 11"});
    EXPECT_EQ(next.level_reached(2), (LevelReached{2, false}));
    EXPECT_EQ(resume_text(*resume_level_index(next.level_reached(2))), "이어 하기: 3단계부터");
}

// Whatever damaged the roster, its copy is kept aside byte for byte, the
// players whose rows still read keep their names, every folder with a log
// gets its player back, no log changes and no number is given twice.
TEST_F(PlayerFilesTest, ADamagedRosterIsKeptAsideAndRebuiltFromTheFolders) {
    const std::string header = "id,name,added_at,color\r\n";
    struct Case {
        std::string label;
        std::string damaged;
        std::string second_name;  // the name player 2 has afterwards
    };
    // The name a player gets when the folder is found but no readable row gives a name.
    const std::string found2 = with_number(PLAYER_TEXTS.found_player_name, 2);
    // Each text is judged row by row. Of two rows with the number 2 the first counts, so 김철수 stays
    // and 박영희 is dropped. A name that is too long or an unknown colour makes its row unreadable,
    // and the player gets the found name. A lost header does not stop the row below it from being
    // read. The first text is given its length, 11, because it begins with a zero byte that would
    // otherwise end it.
    const std::vector<Case> cases{
        {"not a roster", std::string("\x00\xff garbage\n", 11), found2},
        {"empty", "", found2},
        {"a quote left open",
         header + "2,김철수,2025-03-01T09:00:00,1\r\n3,\"이영희,2025-03-01T09:00:00,2\r\n",
         "김철수"},
        {"a number twice",
         header + "2,김철수,2025-03-01T09:00:00,1\r\n2,박영희,2025-03-01T09:00:00,2\r\n", "김철수"},
        {"a name too long", header + "2,아주아주아주아주긴이름입니다요,2025-03-01T09:00:00,1\r\n",
         found2},
        {"a colour unknown", header + "2,김철수,2025-03-01T09:00:00,99\r\n", found2},
        {"a row cut short", header + "2,김철수,2025-03-01T09:00:00,1\r\n3,이영", "김철수"},
        {"the header lost", "2,김철수,2025-03-01T09:00:00,1\r\n", "김철수"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A place of its own for each case, so files kept aside by one case are not counted in the
        // next.
        PlayerFilesPlace place("player-files-damaged");
        {
            PlayerFiles store = place.store();
            place.play(store, kFirstPlayer, 1);
            ASSERT_EQ(store.add_player("김철수").player, 2);
            ASSERT_EQ(store.add_player("이영희").player, 3);
            ASSERT_EQ(store.add_player("최민수").player, 4);  // never played
            place.play(store, 2, 2);
            place.play(store, 3, 3);
        }
        // Number 9 is not in any roster here; it appears just in the name of a removed folder. The
        // next new player must still get 10 and not 5.
        fs::create_directories(place.logs() / "g_players" / "removed" / "9-2025-01-01");
        const std::vector<std::string> logs{read_bytes(place.log_of(place.logs())),
                                            read_bytes(place.log_of(place.folder_of(2))),
                                            read_bytes(place.log_of(place.folder_of(3)))};
        const fs::path file = place.logs() / "g_players.csv";
        write_bytes(file, c.damaged);

        PlayerFiles store = place.store();
        const Roster roster = store.roster();
        ASSERT_EQ(store.kept_aside().size(), 1u);
        EXPECT_EQ(read_bytes(store.kept_aside()[0]), c.damaged);
        EXPECT_EQ(store.kept_aside()[0].parent_path(), place.logs());
        ASSERT_NE(roster.find(2), nullptr);
        EXPECT_EQ(roster.find(2)->name, c.second_name);
        EXPECT_NE(roster.find(kFirstPlayer), nullptr);
        // Checks the presence alone, because player 3's name is lost in cases where that row is
        // damaged or missing.
        EXPECT_NE(roster.find(3), nullptr);
        // After the rebuild the file itself reads without faults, so the next start has nothing to
        // repair or to keep aside.
        EXPECT_TRUE(read_roster_file(read_bytes(file)).whole);
        EXPECT_EQ(place.store().roster(), roster) << "written as rebuilt";
        EXPECT_EQ(place.store().kept_aside().size(), 0u) << "kept aside once";
        EXPECT_EQ((std::vector<std::string>{read_bytes(place.log_of(place.logs())),
                                            read_bytes(place.log_of(place.folder_of(2))),
                                            read_bytes(place.log_of(place.folder_of(3)))}),
                  logs);
        EXPECT_EQ(store.add_player("새 사람").player, 10) << "past every number kept";
    }
}

// Opened and saved again by a spreadsheet (a byte-order mark, LF line ends,
// a space typed after a name): nothing is damaged, and the file is written
// anew in the game's own form.
TEST_F(PlayerFilesTest, ARosterSavedAgainByASpreadsheetStillReads) {
    PlayerFiles store = place_.store();
    ASSERT_EQ(store.add_player("김철수").player, 2);
    write_bytes(roster_file(),
                "\xEF\xBB\xBFid,name,added_at,color\n1,박순자 ,2025-03-01T09:00:00,0\n"
                "2,\"김철수\",2025-03-01T09:00:00,1\n");
    // The same store returns the edited names, so roster() goes by the file as it is now and not
    // by what it read when the player was added.
    EXPECT_EQ(names_of(store.roster()), (Sessions{"1 박순자", "2 김철수"}));
    EXPECT_TRUE(store.kept_aside().empty());
    // The dates and colours are kept. The mark at the start, the quotes and the blank after the
    // name are gone, and the lines end in CRLF again.
    EXPECT_EQ(read_bytes(roster_file()),
              "id,name,added_at,color\r\n1,박순자,2025-03-01T09:00:00,0\r\n"
              "2,김철수,2025-03-01T09:00:00,1\r\n");
}

TEST_F(PlayerFilesTest, AMissingRosterIsRebuiltFromTheFolders) {
    {
        PlayerFiles store = place_.store();
        place_.play(store, kFirstPlayer, 1);
        store.add_player("김철수");
        store.add_player("이영희");
        place_.play(store, 3, 3);
    }
    fs::remove(roster_file());
    PlayerFiles store = place_.store();
    // Player 2 never played, but the folder made on adding is enough to bring the number back. The
    // names stood in the roster alone, so the players get names built from their numbers.
    EXPECT_EQ(names_of(store.roster()), (Sessions{"1 처음 하신 분", "2 2번째 분", "3 3번째 분"}));
    EXPECT_TRUE(fs::exists(roster_file()));
    // With no file there is nothing to copy, unlike an empty roster file, which counts as damaged
    // and is kept aside.
    EXPECT_TRUE(store.kept_aside().empty());
    EXPECT_EQ(sessions_in(place_.log_of(place_.folder_of(3))), Sessions{"completed 3"});
    EXPECT_EQ(store.add_player("박영희").player, 4);
    // The old name can be given again, because after the rebuild nobody holds it.
    EXPECT_EQ(store.rename_player(3, "이영희"), std::nullopt);
}

// What stands in the roster's place (a folder, a link) is left alone and
// never read through; the players' logs go on, and a change is refused as
// one that cannot be saved.
enum class InRostersPlace { folder, link };

class BlockedRosterTest : public ::testing::TestWithParam<InRostersPlace> {};

TEST_P(BlockedRosterTest, IsNotFollowed) {
    const bool folder = GetParam() == InRostersPlace::folder;
    PlayerFilesPlace place("player-files-blocked");
    const fs::path file = place.logs() / "g_players.csv";
    const fs::path outside = place.root() / "outside.csv";
    // A well-formed roster with another name. If the link were followed, that name would appear in
    // the list instead of the first player's usual one.
    const std::string foreign = "id,name,added_at,color\r\n1,남의 이름,2025-03-01T09:00:00,0\r\n";
    {
        PlayerFiles store = place.store();
        // Plays once before the roster's place is taken. This makes the log folder, which the link
        // needs, and a first row that must still be there at the end.
        place.play(store, kFirstPlayer, 1);
    }
    write_bytes(outside, foreign);
    if (folder) {
        fs::create_directories(file);
        write_bytes(file / "inside.txt", foreign);
    } else if (!make_link(outside, file, false)) {
        GTEST_SKIP() << "no symbolic links here";
    }

    PlayerFiles store = place.store();
    EXPECT_EQ(names_of(store.roster()), Sessions{"1 처음 하신 분"});
    EXPECT_EQ(store.add_player("김철수").problem, RosterProblem::cannot_save);
    // Reports the failed save instead of changing the name in memory, where it would be lost at
    // the next start.
    EXPECT_EQ(store.rename_player(kFirstPlayer, "김철수"), RosterProblem::cannot_save);
    place.play(store, kFirstPlayer, 2);
    EXPECT_EQ(sessions_in(place.log_of(place.logs())), (Sessions{"completed 1", "completed 2"}));
    // Both attempts to change the roster must leave the link's target as it was, byte for byte.
    EXPECT_EQ(read_bytes(outside), foreign);
    if (folder) {
        EXPECT_EQ(entries_of(file), Sessions{"inside.txt"});
    } else {
        EXPECT_TRUE(fs::is_symlink(file));
    }
    EXPECT_TRUE(store.kept_aside().empty());
    // The refused add must not leave a folder behind, or a later rebuild would find a player
    // nobody managed to add.
    EXPECT_FALSE(fs::exists(place.logs() / "g_players"));
}

INSTANTIATE_TEST_SUITE_P(InRostersPlace, BlockedRosterTest,
                         ::testing::Values(InRostersPlace::folder, InRostersPlace::link),
                         [](const ::testing::TestParamInfo<InRostersPlace>& info) {
                             // Names the two runs by what stands in the roster's place, so a
                             // failure can be told apart without counting parameters.
                             return info.param == InRostersPlace::folder ? "AFolder" : "ALink";
                         });

// A link in the place of a player's folder is never written through: the
// player's rows go to the fallback folder.
TEST_F(PlayerFilesTest, ALinkInAPlayersFolderPlaceIsNotFollowed) {
    PlayerFiles store = place_.store();
    const PlayerId kim = store.add_player("김철수").player;
    const fs::path outside = place_.root() / "outside";
    fs::create_directories(outside);
    // remove deletes a folder only if it is empty, which it is for a player who has not played
    // yet. The link can then take its name.
    fs::remove(place_.folder_of(kim));
    if (!make_link(outside, place_.folder_of(kim), true)) {
        GTEST_SKIP() << "no symbolic links here";
    }
    place_.play(store, kim, 2);
    store.level_started(kim, 3);
    EXPECT_TRUE(entries_of(outside).empty());
    const fs::path elsewhere = place_.fallback() / "g_players" / "2";
    EXPECT_EQ(sessions_in(place_.log_of(elsewhere)), Sessions{"completed 2"});
    // The level was noted in the fallback folder too and is found again from there, so the player
    // can resume although the usual folder cannot be used.
    EXPECT_EQ(store.level_reached(kim), (LevelReached{3, false}));
    EXPECT_EQ(names_of(store.roster()), (Sessions{"1 처음 하신 분", "2 김철수"}));
}

// The port as its users see it, on the files and on the tests' fake alike.
template <typename Store>
class RosterStoreTest : public ::testing::Test {
  protected:
    // Builds the store under test behind the port. The files need the folders and the clock of
    // place_; the fake is made without arguments. if constexpr leaves the branch not taken out of
    // the compiled function, so neither type has to fit the other's construction.
    std::unique_ptr<RosterStore> make() {
        if constexpr (std::is_same_v<Store, PlayerFiles>) {
            return std::make_unique<PlayerFiles>(place_.store());
        } else {
            return std::make_unique<Store>();
        }
    }
    // Present for the fake as well, since its session log takes the clock from here.
    PlayerFilesPlace place_{"roster-store"};
};

using Stores = ::testing::Types<PlayerFiles, boramnip::testing::FakeRosterStore>;
TYPED_TEST_SUITE(RosterStoreTest, Stores);

TYPED_TEST(RosterStoreTest, PlayersChangeAndEachKeepsTheirLevel) {
    // The call needs this-> because the base class depends on the template parameter, and the
    // compiler does not look for a plain make() there.
    auto store = this->make();
    EXPECT_EQ(store->roster().size(), 1u);
    const RosterChange kim = store->add_player("김철수");
    ASSERT_TRUE(kim.ok());
    EXPECT_EQ(store->add_player("김철수").problem, RosterProblem::name_taken);
    EXPECT_EQ(store->add_player(std::string(40, 'a')).problem, RosterProblem::name_too_long);
    EXPECT_EQ(store->rename_player(kim.player, "김영수"), std::nullopt);
    EXPECT_EQ(store->roster().find(kim.player)->name, "김영수");

    store->level_started(kim.player, 6);
    EXPECT_EQ(resume_level_index(store->level_reached(kim.player)), 6);
    EXPECT_EQ(store->level_reached(kFirstPlayer), std::nullopt);

    auto log = store->session_log(kim.player, this->place_.clock.shared());
    log->start();
    // The session is closed before the removals below, so a refusal there cannot be about an open
    // game.
    log->finish("stopped");

    // The first player can be removed like the others while somebody is left. After that 김영수 is
    // the last one, and the same call is refused and changes nothing.
    EXPECT_TRUE(store->remove_player(kFirstPlayer).ok());
    const RemovedPlayer last = store->remove_player(kim.player);
    EXPECT_EQ(last.problem, RosterProblem::last_player);
    EXPECT_EQ(store->roster().size(), 1u);
}

}  // namespace

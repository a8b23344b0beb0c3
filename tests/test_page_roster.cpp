// The players kept by the page, over stand-ins for the page's small texts
// and its add-only log: a fresh page has the first player alone and writes
// nothing; each change writes only its own player's texts, so that two tabs
// lose none; damaged texts are passed over without giving their numbers
// again; a storage that refuses is the same problem as an unwritable
// roster file; a removed player's log and row stay; each player's rows go
// to their own log; two tabs adding at the same instant take different
// numbers and lose neither.
#include "content/rng.h"
#include "platform/page_roster.h"
#include "platform/page_store.h"
#include "platform/progress_file.h"
#include "platform/roster_file.h"
#include "shared/session_log_schema.h"
#include "shared/shared_session_logger.h"
#include "test_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace boramnip {
namespace {

using relko::testing::local;
using relko::testing::TestClock;

constexpr std::string_view kGame = "kestro_67_boramnip";
const std::string kPrefix = std::string(kGame) + "_players/";

class FakeKeys : public PageKeys {
  public:
    std::map<std::string, std::string, std::less<>> kept;
    bool refuses = false;
    int writes = 0;

    std::vector<std::string> names(std::string_view prefix) override {
        std::vector<std::string> found;
        for (const auto& [name, text] : kept) {
            if (name.starts_with(prefix)) {
                found.push_back(name);
            }
        }
        return found;
    }
    std::optional<std::string> get(std::string_view name) override {
        const auto it = kept.find(name);
        return it == kept.end() ? std::nullopt : std::optional(it->second);
    }
    // Run once, at the next write, before it lands: another tab's change
    // that comes between this one's reading and its writing.
    std::function<void()> before_next_set;

    bool set(std::string_view name, std::string_view text) override {
        if (refuses) {
            return false;
        }
        if (before_next_set) {
            std::exchange(before_next_set, nullptr)();
        }
        ++writes;
        kept[std::string(name)] = std::string(text);
        return true;
    }
};

// Which log each row and journal went to.
class FakeLog : public PageLogStorage {
  public:
    std::vector<std::string> rows_to;
    int recovered = 0;
    int carried = 0;

    std::string open(std::string_view, std::string_view) override { return {}; }
    std::string new_session() override { return "s" + std::to_string(++sessions_); }
    void put_journal(std::string_view, const std::string&, std::uint64_t,
                     std::string_view) override {}
    void put_row(std::string_view log, const std::string&, std::string_view,
                 std::string_view) override {
        rows_to.emplace_back(log);
    }
    std::size_t recover(std::string_view) override {
        ++recovered;
        return 2;
    }
    std::optional<std::string> earlier_log_dir() override { return std::nullopt; }
    void carry_over(std::string_view, std::string_view, const std::vector<CarriedRow>&) override {
        ++carried;
    }

  private:
    int sessions_ = 0;
};

class PageRosterTest : public ::testing::Test {
  protected:
    // New numbers are a random step past the largest: the same ones in every run.
    PageRosterTest() { seed_random_for_tests(24); }

    TestClock clock{local(2026, 12, 19, 10, 0, 0)};
    FakeKeys keys;
    FakeLog log;
    // Another tab of the same page: another store over the same texts.
    PageRoster tab() { return PageRoster(std::string(kGame), keys, log, clock.shared()); }

    static std::vector<std::string> names_of(const Roster& roster) {
        std::vector<std::string> names;
        for (const Player& p : roster.players()) {
            names.push_back(std::to_string(p.id) + ":" + p.name);
        }
        return names;
    }
    std::string first_name() { return tab().roster().players().front().name; }
    static std::string key(PlayerId player, std::string_view kind) {
        return kPrefix + std::to_string(player) + "/" + std::string(kind);
    }
    static std::string entry(PlayerId player, std::string_view name) {
        return std::to_string(player) + ":" + std::string(name);
    }
};

TEST_F(PageRosterTest, AFreshPageHasTheFirstPlayerAloneAndWritesNothing) {
    PageRoster store = tab();
    const Roster roster = store.roster();
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster.players().front().id, kFirstPlayer);
    EXPECT_EQ(store.level_reached(kFirstPlayer), std::nullopt);
    EXPECT_EQ(keys.writes, 0) << "nothing to keep until the players change";
    EXPECT_EQ(page_log_name(kGame, kFirstPlayer), kFirstPlayerLog) << "today's log";
    EXPECT_EQ(page_log_name(kGame, 2), "kestro_67_boramnip_players/2");

    EXPECT_EQ(store.recover_sessions(), 2u) << "the page recovers every log's sessions";
    EXPECT_EQ(log.recovered, 1);
}

TEST_F(PageRosterTest, TabsChangingDifferentPlayersLoseNone) {
    PageRoster one = tab();
    PageRoster two = tab();
    const std::string first = first_name();
    (void)one.roster();  // what the first tab showed before the second changed it
    const RosterChange added = two.add_player("  김영희 ");
    ASSERT_TRUE(added.ok());
    EXPECT_GT(added.player, kFirstPlayer);
    const RosterChange other = one.add_player("박철수");
    ASSERT_TRUE(other.ok());
    EXPECT_GT(other.player, added.player) << "the number the other tab took is not given again";
    EXPECT_EQ(two.add_player("박철수").problem, RosterProblem::name_taken);
    ASSERT_EQ(two.rename_player(added.player, "영희"), std::nullopt);
    EXPECT_EQ(names_of(tab().roster()),
              (std::vector<std::string>{"1:" + first, entry(added.player, "영희"),
                                        entry(other.player, "박철수")}));

    // One text per player: the first player's row written once, at the
    // first change, so their name and day stay as first shown.
    EXPECT_TRUE(keys.kept.contains(kPrefix + "1/player"));
    const std::string first_row = keys.kept.at(kPrefix + "1/player");
    clock.pass(std::chrono::hours(30));
    ASSERT_TRUE(tab().add_player("이순자").ok());
    EXPECT_EQ(keys.kept.at(kPrefix + "1/player"), first_row);
    EXPECT_EQ(read_roster_file(keys.kept.at(key(added.player, "player"))).players.front().name,
              "영희");
}

TEST_F(PageRosterTest, DamagedTextsArePassedOverAndTheirNumbersStayTaken) {
    const PlayerId kim = tab().add_player("김영희").player;
    ASSERT_GT(kim, kFirstPlayer);
    const std::string good = keys.kept.at(key(kim, "player"));
    keys.kept[key(kim + 5, "player")] = "not,a\r\nroster";      // damaged text
    keys.kept[key(kim + 6, "player")] = good;                   // another player's row
    keys.kept[key(kim + 7, "progress")] = "garbage";            // only a progress, damaged
    keys.kept[kPrefix + "abc/player"] = good;                   // not a number
    keys.kept[kPrefix + "0/player"] = good;                     // no such number
    keys.kept[kPrefix + "02/player"] = good;                    // not as the game writes it
    keys.kept[kPrefix + "4"] = good;                            // no kind
    keys.kept[kPrefix + "5/unknown"] = "x";                     // a kind of a later game
    keys.kept[kPrefix + "99999999999999999999/player"] = good;  // beyond any number
    keys.kept["other_game_players/12/player"] = good;           // not this game's

    PageRoster store = tab();
    const Roster roster = store.roster();
    EXPECT_EQ(names_of(roster),
              (std::vector<std::string>{"1:" + roster.players()[0].name, entry(kim, "김영희")}));
    EXPECT_EQ(store.level_reached(kim + 7), std::nullopt);
    const RosterChange added = store.add_player("박철수");
    ASSERT_TRUE(added.ok());
    EXPECT_GT(added.player, kim + 7) << "past every number with a text of its own";

    // A text under the last numbers there are: no number past it to give,
    // a problem the screen tells rather than a number given twice.
    FakeKeys full;
    full.kept[key(std::numeric_limits<PlayerId>::max() - 1, "removed")] = "2026-12-19T10:00:00";
    PageRoster at_the_end(std::string(kGame), full, log, clock.shared());
    EXPECT_EQ(at_the_end.add_player("박철수").problem, RosterProblem::cannot_save);
    EXPECT_EQ(at_the_end.roster().size(), 1u);

    // The first player's row, damaged, is not written over by another's
    // change: they are listed under the game's name meanwhile.
    keys.kept[kPrefix + "1/player"] = "id,name\r\n1,";
    ASSERT_TRUE(tab().add_player("이순자").ok());
    EXPECT_EQ(keys.kept.at(kPrefix + "1/player"), "id,name\r\n1,");
    EXPECT_NE(tab().roster().find(kFirstPlayer), nullptr);
}

TEST_F(PageRosterTest, TwoPlayersOfOneNameAreBothListed) {
    // Two tabs that gave the same name at the same moment: neither's log
    // is hidden; the later one is listed under a name of the game's.
    PageRoster store = tab();
    const PlayerId kim = store.add_player("김영희").player;
    ASSERT_GT(kim, kFirstPlayer);
    const PlayerId later = kim + 1;
    keys.kept[key(later, "player")] =
        roster_file_text({Player{later, "김영희", relko::LogTime{}, 1}});
    const Roster roster = tab().roster();
    ASSERT_EQ(roster.size(), 3u);
    ASSERT_NE(roster.find(later), nullptr);
    EXPECT_NE(roster.find(later)->name, "김영희");
    EXPECT_EQ(roster.find(kim)->name, "김영희");
}

TEST_F(PageRosterTest, AStorageThatRefusesIsAProblemTheScreenTells) {
    PageRoster store = tab();
    const PlayerId kim = store.add_player("김영희").player;
    ASSERT_GT(kim, kFirstPlayer);
    keys.refuses = true;
    EXPECT_EQ(store.add_player("박철수").problem, RosterProblem::cannot_save);
    EXPECT_EQ(store.rename_player(kim, "영희"), RosterProblem::cannot_save);
    EXPECT_EQ(store.remove_player(kim).problem, RosterProblem::cannot_save);
    store.level_started(kim, 4);  // costs only the offer to go on
    EXPECT_EQ(store.level_reached(kim), std::nullopt);
    EXPECT_EQ(tab().roster().size(), 2u) << "nothing changed";

    // A fresh page whose storage refuses still plays as the first player.
    FakeKeys refusing;
    refusing.refuses = true;
    PageRoster fresh(std::string(kGame), refusing, log, clock.shared());
    EXPECT_EQ(fresh.add_player("김영희").problem, RosterProblem::cannot_save);
    EXPECT_EQ(fresh.roster().size(), 1u);
}

TEST_F(PageRosterTest, RemovingMarksThePlayerAndKeepsTheirRowAndLog) {
    PageRoster store = tab();
    const PlayerId kim = store.add_player("김영희").player;
    ASSERT_GT(kim, kFirstPlayer);
    store.level_started(kim, 5);
    const auto before = keys.kept;

    const RemovedPlayer removed = store.remove_player(kim);
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(removed.moved_to, "kestro_67_boramnip_players/" + std::to_string(kim))
        << "their log, where it was";
    EXPECT_EQ(tab().roster().find(kim), nullptr);
    for (const auto& [name, text] : before) {
        EXPECT_EQ(keys.kept.at(name), text) << name << " stays as it was";
    }
    EXPECT_TRUE(keys.kept.contains(key(kim, "removed")));
    EXPECT_EQ(store.remove_player(kim).problem, RosterProblem::no_such_player);
    EXPECT_EQ(store.remove_player(kFirstPlayer).problem, RosterProblem::last_player);

    // A name given again is another player, with a number of their own.
    const RosterChange again = store.add_player("김영희");
    ASSERT_TRUE(again.ok());
    EXPECT_GT(again.player, kim);
    EXPECT_EQ(store.level_reached(again.player), std::nullopt);

    // The first player may go too; their log (today's) stays.
    ASSERT_TRUE(store.remove_player(kFirstPlayer).ok());
    EXPECT_EQ(names_of(tab().roster()), (std::vector<std::string>{entry(again.player, "김영희")}));
    EXPECT_TRUE(keys.kept.contains(kPrefix + "1/player"));
}

TEST_F(PageRosterTest, HowFarEachGotIsKeptForTheirNextGameInAnyTab) {
    PageRoster store = tab();
    const PlayerId kim = store.add_player("김영희").player;
    ASSERT_GT(kim, kFirstPlayer);
    store.level_started(kim, 2);
    EXPECT_EQ(tab().level_reached(kim), (LevelReached{2, false}));
    EXPECT_EQ(tab().level_reached(kFirstPlayer), std::nullopt) << "each their own";
    store.level_finished(kim, 2);
    EXPECT_EQ(tab().level_reached(kim), (LevelReached{2, true}));
    store.level_started(kFirstPlayer, 8);
    EXPECT_EQ(tab().level_reached(kFirstPlayer), (LevelReached{8, false}));
    const auto noted = read_progress_file(keys.kept.at(kPrefix + "1/progress"));
    ASSERT_TRUE(noted);
    EXPECT_EQ(relko::log_time_text(noted->noted_at), "2026-12-19T10:00:00");
}

TEST_F(PageRosterTest, EachPlayersRowsGoToTheirOwnLog) {
    PageRoster store = tab();
    const PlayerId kim = store.add_player("김영희").player;
    ASSERT_GT(kim, kFirstPlayer);
    for (const PlayerId player : {kim, kFirstPlayer}) {
        auto logger = store.session_log(player, clock.shared());
        logger->start();
        clock.pass(std::chrono::seconds(20));
        logger->finish("stopped");
    }
    EXPECT_EQ(log.rows_to,
              (std::vector<std::string>{"kestro_67_boramnip_players/" + std::to_string(kim), ""}));
}

// Two tabs adding at the same instant: the second reads the texts after
// the first has read them and writes before the first does (the page's
// storage has no claim one of them could win). Neither player is lost,
// their numbers differ and each one's rows go to their own log alone; on
// a fresh page and on one with players already.
TEST_F(PageRosterTest, TwoTabsAddingAtTheSameInstantTakeDifferentNumbersAndLoseNeither) {
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "a fresh page" : "a page with a player");
        keys.kept.clear();
        log.rows_to.clear();
        std::vector<std::string> expected = {"1:" + first_name()};
        if (!fresh) {
            const PlayerId kim = tab().add_player("김영희").player;
            ASSERT_GT(kim, kFirstPlayer);
            expected.push_back(entry(kim, "김영희"));
        }
        PageRoster one = tab();
        PageRoster two = tab();
        RosterChange second;
        keys.before_next_set = [&] { second = two.add_player("박철수"); };
        const RosterChange first = one.add_player("강윤박");
        ASSERT_TRUE(first.ok());
        ASSERT_TRUE(second.ok()) << "the other tab's add ran in between";
        EXPECT_NE(first.player, second.player);

        const Roster seen = tab().roster();
        ASSERT_NE(seen.find(first.player), nullptr);
        ASSERT_NE(seen.find(second.player), nullptr);
        EXPECT_EQ(seen.find(first.player)->name, "강윤박");
        EXPECT_EQ(seen.find(second.player)->name, "박철수");
        expected.push_back(entry(std::min(first.player, second.player),
                                 first.player < second.player ? "강윤박" : "박철수"));
        expected.push_back(entry(std::max(first.player, second.player),
                                 first.player < second.player ? "박철수" : "강윤박"));
        EXPECT_EQ(names_of(seen), expected);
        EXPECT_EQ(names_of(one.roster()), expected) << "each tab sees both";
        EXPECT_EQ(names_of(two.roster()), expected);

        for (const auto& [tab_store, player] :
             {std::pair{&one, first.player}, {&two, second.player}}) {
            auto logger = tab_store->session_log(player, clock.shared());
            logger->start();
            logger->finish("stopped");
        }
        EXPECT_EQ(log.rows_to, (std::vector<std::string>{page_log_name(kGame, first.player),
                                                         page_log_name(kGame, second.player)}));
        EXPECT_NE(log.rows_to[0], log.rows_to[1]) << "each log its own";
    }
}

}  // namespace
}  // namespace boramnip

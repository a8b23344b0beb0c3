// The players on one device as a value, with no files and no media
// library: the first start, names as a person sees and types them, adding,
// renaming and removing, colours, the chooser's pages and the level a new
// game goes on from.

#include "content/chooser_pages.h"
#include "content/constants.h"
#include "content/language.h"
#include "content/player_name.h"
#include "content/player_progress.h"
#include "content/roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace boramnip;

// Checks the rules for players on plain in-memory values, passing one fixed time wherever a roster
// wants one, so that no result depends on the clock. Name tidying and visible length are tested
// alone first, then again through the roster's add, rename and from_kept, which apply them. The
// roster tests change a Roster and read it back through find, players and next_id, so they cover
// what a refused change leaves behind as well as the answer it gives. Chooser pages and the resume
// level are worked out from small numbers and need no roster. Each test builds its own values, so
// they can run in any order.
constexpr relko::LogTime kMonday{std::chrono::sys_days{std::chrono::year{2025} / 3 / 10}};

// A count of zero or less gives an empty string. The text may be several code points that show as
// one character, so the count stands for visible characters, not bytes.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Keeps the order of players(), so comparing the result checks the order as well as the names.
std::vector<std::string> names_of(const Roster& roster) {
    std::vector<std::string> names;
    for (const Player& p : roster.players()) {
        names.push_back(p.name);
    }
    return names;
}

TEST(RosterTest, FirstStartIsOnePlayerWhoseLogIsTodays) {
    const Roster roster = Roster::first_start(kMonday);
    ASSERT_EQ(roster.size(), 1u);
    const Player& first = roster.players().front();
    EXPECT_EQ(first.id, kFirstPlayer);
    EXPECT_EQ(first.name, PLAYER_TEXTS.first_player_name);
    EXPECT_EQ(first.added_at, kMonday);
    EXPECT_EQ(roster.next_id(), kFirstPlayer + 1);
    // The first player's folder is the log's folder as it always was.
    const relko::PlayerFolders folders("g", {"/logs", std::filesystem::path("/fallback")});
    const relko::SessionLogPlace place = folders.place_of(first.id);
    EXPECT_EQ(place.dir, std::filesystem::path("/logs"));
    EXPECT_EQ(place.fallback, std::filesystem::path("/fallback"));
    // Any other player gets a folder named by number under both roots, so a player's number
    // decides which log is read and written.
    EXPECT_EQ(folders.place_of(7).dir, std::filesystem::path("/logs/g_players/7"));
    EXPECT_EQ(folders.place_of(7).fallback, std::filesystem::path("/fallback/g_players/7"));
}

// What a person types, and what the game keeps or why it refuses.
TEST(PlayerNameTest, TypedNamesTidiedOrRefused) {
    struct Case {
        std::string typed;
        std::string kept;  // empty: refused
        std::optional<RosterProblem> problem;
    };
    const std::string jamo_gan = "\u1100\u1161\u11AB";  // 간 as three conjoining letters
    // Kept names lose spaces at both ends, the wide U+3000 included, and inner runs shrink to one
    // space. Conjoining jamo become whole syllables, while e with a combining accent stays as
    // typed. The limit is 12 visible characters: twelve three-part syllables pass, thirteen plain
    // letters do not. Tabs, newlines, invisible or direction-changing characters, private-use code
    // points and broken UTF-8 refuse the whole name; a newline at the end is not trimmed away like
    // a space.
    const std::vector<Case> cases{
        {"김철수", "김철수", {}},
        {"  김철수 \u3000", "김철수", {}},
        {"김  철수", "김 철수", {}},
        {"Anna Kim", "Anna Kim", {}},
        {jamo_gan + "호", "간호", {}},
        {"\u1112\u1161\u11AB\u1100\u1173\u11AF", "한글", {}},
        {"ㄱ", "ㄱ", {}},
        {repeated("가", 12), repeated("가", 12), {}},
        {repeated(jamo_gan, 12), repeated("간", 12), {}},
        {repeated("e\u0301", 12), repeated("e\u0301", 12), {}},
        {repeated("\U0001F44D\U0001F3FD", 12), repeated("\U0001F44D\U0001F3FD", 12), {}},
        {"", "", RosterProblem::empty_name},
        {"   ", "", RosterProblem::empty_name},
        {"\u3000\u00A0", "", RosterProblem::empty_name},
        {repeated("가", 13), "", RosterProblem::name_too_long},
        {repeated(jamo_gan, 13), "", RosterProblem::name_too_long},
        {"abcdefghijklm", "", RosterProblem::name_too_long},
        {"김\t철수", "", RosterProblem::unusable_character},
        {"김철수\n", "", RosterProblem::unusable_character},
        {"\x1b[31m김", "", RosterProblem::unusable_character},
        {"김\u202E수철", "", RosterProblem::unusable_character},
        {"김\u200B", "", RosterProblem::unusable_character},
        {"\u3164", "", RosterProblem::unusable_character},
        {"\u115F\u1160", "", RosterProblem::unusable_character},
        {"김\xFF", "", RosterProblem::unusable_character},
        {"\xED\xA0\x80", "", RosterProblem::unusable_character},
        {"\uE000", "", RosterProblem::unusable_character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TidiedName tidied = tidy_player_name(c.typed);
        // A refused name must come back empty, so no half-tidied text can be taken for a usable
        // one.
        EXPECT_EQ(tidied.name, c.kept);
        EXPECT_EQ(tidied.problem, c.problem);
        if (!tidied.problem) {
            // As stored, read back: a kept name must never look damaged.
            EXPECT_EQ(tidy_player_name(tidied.name).name, tidied.name);
        }
    }
}

TEST(PlayerNameTest, CharactersCountedAsAPersonSeesThem) {
    // Neither bytes nor code points give these lengths. The family is five code points, three
    // people and two joiners, yet counts as 1; four regional indicators pair up into 2 flags; a
    // variation selector adds nothing to the heart before it. A plain space does count.
    const std::vector<std::pair<std::string, int>> cases{
        {"김철수", 3},
        {"\u1100\u1161\u11AB\u1100\u1161", 2},  // 간가 in conjoining letters
        {"\u1100\u1100\u1161", 1},              // an old double lead with its vowel
        {"e\u0301\u0302x", 2},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // a family emoji
        {"\U0001F1F0\U0001F1F7\U0001F1F0\U0001F1F7", 2},    // two flags
        {"\u2764\uFE0F", 1},
        {"a b", 3},
    };
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(visible_length(text), length) << text;
    }
}

TEST(RosterTest, AddingNumbersAndColoursPlayersAndRefusesRepeatedNames) {
    Roster roster = Roster::first_start(kMonday);
    // Seeded with the first player's colour. A repeated colour would not grow the set, so its
    // final size equals the palette's only if no two of these players share one.
    std::set<int> colors{roster.players().front().color};
    // Starts at 2 because first_start already holds player 1, which also makes the loop counter
    // the number each new player should get.
    for (int i = 2; i <= static_cast<int>(PLAYER_COLORS.size()); ++i) {
        const RosterChange added = roster.add("사람" + std::to_string(i), kMonday);
        ASSERT_TRUE(added.ok());
        EXPECT_EQ(added.player, i);
        colors.insert(roster.find(i)->color);
    }
    EXPECT_EQ(colors.size(), PLAYER_COLORS.size())
        << "each of the first players a colour of their own";

    struct Case {
        std::string typed;
        std::optional<RosterProblem> problem;
    };
    Roster two = Roster::first_start(kMonday);
    ASSERT_TRUE(two.add("김철수", kMonday).ok());
    ASSERT_TRUE(two.add("Anna", kMonday).ok());
    // Names are compared after tidying and without regard to case, so " 김철수 " and "anna" both
    // clash with players already there. The first player's given name is taken like any other. One
    // extra digit is enough to make a name new.
    for (const Case& c : std::vector<Case>{{"김철수", RosterProblem::name_taken},
                                           {" 김철수 ", RosterProblem::name_taken},
                                           {"anna", RosterProblem::name_taken},
                                           {"처음 하신 분", RosterProblem::name_taken},
                                           {"", RosterProblem::empty_name},
                                           {"김철수2", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        const RosterChange added = two.add(c.typed, kMonday);
        EXPECT_EQ(added.problem, c.problem);
        // Number 0 means nobody was added, so it can never be a real player's number.
        EXPECT_EQ(added.ok(), added.player != 0);
    }
    // The five refused names left no trace, and players stay in the order they were added.
    EXPECT_EQ(names_of(two),
              (std::vector<std::string>{"처음 하신 분", "김철수", "Anna", "김철수2"}));
}

TEST(RosterTest, RenamingAndRemovingKeepNumbersAndOnePlayer) {
    Roster roster = Roster::first_start(kMonday);
    const PlayerId kim = roster.add("김철수", kMonday).player;
    const PlayerId lee = roster.add("이영희", kMonday).player;

    // An empty optional means the rename was done. The new name is tidied just as in add.
    EXPECT_EQ(roster.rename(kFirstPlayer, " 박순자 "), std::nullopt);
    EXPECT_EQ(roster.find(kFirstPlayer)->name, "박순자");
    EXPECT_EQ(roster.rename(kim, "김철수"), std::nullopt) << "one's own name again";
    EXPECT_EQ(roster.rename(kim, "이영희"), RosterProblem::name_taken);
    EXPECT_EQ(roster.rename(kim, repeated("가", 13)), RosterProblem::name_too_long);
    EXPECT_EQ(roster.rename(99, "누구"), RosterProblem::no_such_player);
    // The refused renames above must leave the old name whole.
    EXPECT_EQ(roster.find(kim)->name, "김철수");

    EXPECT_EQ(roster.remove(kim), std::nullopt);
    EXPECT_EQ(roster.remove(kim), RosterProblem::no_such_player);
    EXPECT_EQ(roster.find(kim), nullptr);
    // A number is never given again, and a removed name is free again.
    const RosterChange again = roster.add("김철수", kMonday);
    ASSERT_TRUE(again.ok());
    // The numbers given were 1, 2 and 3; with 2 removed, the next is 4, not 2 again. Log folders
    // go by number, so reuse would hand a new player the removed one's log.
    EXPECT_EQ(again.player, lee + 1);

    // The first player can be removed like the others; only being the last one left prevents it.
    EXPECT_EQ(roster.remove(kFirstPlayer), std::nullopt);
    EXPECT_EQ(roster.remove(lee), std::nullopt);
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster.remove(again.player), RosterProblem::last_player);
    EXPECT_EQ(roster.size(), 1u);
}

TEST(RosterTest, KeptPlayersThatBreakTheRulesAreLeftOutAndFoundOnesListedAgain) {
    const std::vector<Player> kept{
        {3, "김철수", kMonday, 1}, {1, "박순자", kMonday, 0},  {3, "다른 분", kMonday, 2},
        {4, "KIM", kMonday, 3},    {5, "kim", kMonday, 4},     {6, " 김철수", kMonday, 0},
        {7, "", kMonday, 0},       {8, "이영희", kMonday, 99}, {0, "영", kMonday, 0},
        {9, " 공백 ", kMonday, 5},
    };
    int left_out = 0;
    // Six go: the second 3, "kim" (same as "KIM"), " 김철수" once tidied, the empty name, colour 99
    // and number 0. Of two that clash, the earlier in the list stays. The four left come out by
    // number, and " 공백 " is kept in its tidied form.
    Roster roster = Roster::from_kept(kept, 20, left_out);
    EXPECT_EQ(left_out, 6);
    EXPECT_EQ(names_of(roster), (std::vector<std::string>{"박순자", "김철수", "KIM", "공백"}));
    // The given next number stands although the highest kept is 9, so numbers of players removed
    // earlier stay used.
    EXPECT_EQ(roster.next_id(), 20);

    roster.list_again(12, kMonday);
    roster.list_again(3, kMonday);  // listed already: unchanged
    ASSERT_NE(roster.find(12), nullptr);
    EXPECT_EQ(roster.find(12)->name, with_number(PLAYER_TEXTS.found_player_name, 12));
    EXPECT_EQ(roster.find(3)->name, "김철수");
    // A player who chose the game's name for another keeps it.
    Roster taken = Roster::from_kept({{1, "2번째 분", kMonday, 0}}, 2, left_out);
    // The name made for number 2 would be "2번째 분", which player 1 holds, so " 2" is added to it.
    // Number 2 was also the next to be given, so next_id must move on to 3.
    taken.list_again(2, kMonday);
    EXPECT_EQ(taken.find(1)->name, "2번째 분");
    EXPECT_EQ(taken.find(2)->name, "2번째 분 2");
    EXPECT_EQ(taken.next_id(), 3);
}

TEST(RosterTest, ChooserOrderIsByName) {
    Roster roster = Roster::first_start(kMonday);
    for (const char* name : {"하은", "가람", "bob", "Anna", "나래", "다온"}) {
        ASSERT_TRUE(roster.add(name, kMonday).ok());
    }
    std::vector<std::string> shown;
    // The order holds numbers, so each name is looked up. The first player is sorted among the
    // rest rather than kept at the top.
    for (const PlayerId id : roster.chooser_order()) {
        shown.push_back(roster.find(id)->name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Anna", "bob", "가람", "나래", "다온",
                                               "처음 하신 분", "하은"}));
}

// Each message a change can answer with, in the catalogue, drawable by the
// game's font.
TEST(RosterTest, EveryProblemHasItsOwnKindMessage) {
    std::set<std::string_view> texts;
    for (const RosterProblem problem :
         {RosterProblem::empty_name, RosterProblem::name_too_long,
          RosterProblem::unusable_character, RosterProblem::name_taken,
          RosterProblem::no_such_player, RosterProblem::last_player, RosterProblem::playing_now,
          RosterProblem::cannot_save}) {
        const std::string_view text = roster_problem_text(problem);
        EXPECT_FALSE(text.empty());
        texts.insert(text);
        const std::string characters = font_check_characters();
        // Looks up each three-byte UTF-8 character, the size of a Hangul syllable, in the font's
        // list. Adding 2 to the index first keeps the unsigned comparison right for texts shorter
        // than that.
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xF0) == 0xE0) {
                EXPECT_NE(characters.find(text.substr(i, 3)), std::string::npos) << text;
                i += 2;
            }
        }
    }
    // Eight different texts for eight problems, so no two share a message.
    EXPECT_EQ(texts.size(), 8u);
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. The channels must be made
// linear before they are weighted.
double luminance(relko::Color c) {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

TEST(RosterTest, PlayerColoursKeepTextReadableAndApart) {
    const double text = luminance(COLORS.BLACK);
    for (std::size_t i = 0; i < PLAYER_COLORS.size(); ++i) {
        const double back = luminance(PLAYER_COLORS[i]);
        // The contrast ratio with the lighter colour on top; 4.5 is the usual minimum for normal
        // text. Against a text luminance of 0, a background needs at least 0.175, as 0.225 / 0.05
        // = 4.5.
        EXPECT_GE((back + 0.05) / (text + 0.05), 4.5) << "colour " << i;
        for (std::size_t j = i + 1; j < PLAYER_COLORS.size(); ++j) {
            const relko::Color a = PLAYER_COLORS[i];
            const relko::Color b = PLAYER_COLORS[j];
            // Sums the differences of the three channels: 20 apart in red and 20 in green just
            // reaches 40.
            const int distance = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            EXPECT_GE(distance, 40) << "colours " << i << " and " << j;
        }
    }
}

// From 1 to 60 players on both layouts: every player reachable in at most
// two presses from whichever page the chooser shows, on pages of equal size
// that the layout holds, each player on one page.
TEST(ChooserPagesTest, EveryPlayerWithinTwoPressesOnEveryLayout) {
    for (const ChooserShape shape : {LANDSCAPE_CHOOSER, UPRIGHT_CHOOSER}) {
        for (int players = 1; players <= 60; ++players) {
            SCOPED_TRACE(std::to_string(players) + " players, " +
                         std::to_string(shape.players_per_page) + " a page");
            const ChooserPages chooser(players, shape);
            const auto& pages = chooser.pages();
            int next = 0;
            int smallest = players;
            int largest = 0;
            for (const ChooserPage& page : pages) {
                // Each page must start where the one before ended, so no player is skipped or
                // shown twice.
                EXPECT_EQ(page.first, next);
                next += page.count;
                smallest = std::min(smallest, page.count);
                largest = std::max(largest, page.count);
            }
            EXPECT_EQ(next, players);
            EXPECT_LE(largest, shape.players_per_page);
            // Players are spread evenly rather than filling pages in turn: nine at eight a page
            // gives 5 and 4, not 8 and 1.
            EXPECT_LE(largest - smallest, 1);
            EXPECT_EQ(pages.size() > 1, chooser.page_buttons_shown());
            for (int from = 0; from < static_cast<int>(pages.size()); ++from) {
                for (int place = 0; place < players; ++place) {
                    EXPECT_LE(chooser.presses_to(place, from), 2) << place << " from page " << from;
                    // One press exactly when the player's page is already showing; otherwise a
                    // page button comes first.
                    EXPECT_EQ(chooser.presses_to(place, from) == 1, chooser.page_of(place) == from);
                }
            }
        }
    }
    EXPECT_LE(UPRIGHT_CHOOSER.players_per_page, 8) << "at most eight a page on the phone";
    EXPECT_EQ(ChooserPages(1, UPRIGHT_CHOOSER).pages().size(), 1u);
    EXPECT_EQ(ChooserPages(9, UPRIGHT_CHOOSER).pages(), (std::vector<ChooserPage>{{0, 5}, {5, 4}}));
}

// A layout with less room than pages says honestly how far a player is.
TEST(ChooserPagesTest, PagesBeyondThePageButtonsCountEveryStep) {
    const ChooserPages chooser(10, ChooserShape{2, 3});
    ASSERT_EQ(chooser.pages().size(), 5u);
    EXPECT_FALSE(chooser.page_buttons_shown());
    // Ten players at two a page make five pages, more than the three this shape has room for, so
    // pages are turned one by one. Player 9 is on page 4: four turns and the press on the name
    // make 5. Going back costs the same, with no wrap from the last page to the first.
    EXPECT_EQ(chooser.presses_to(9, 0), 5);
    EXPECT_EQ(chooser.presses_to(0, 4), 5);
    EXPECT_EQ(chooser.presses_to(4, 2), 1);
}

TEST(PlayerProgressTest, GoesOnWhereTheLastGameStopped) {
    struct Case {
        std::optional<LevelReached> reached;
        std::optional<int> resume;
    };
    // A finished level resumes at the next index, an unfinished one at its own. There is no resume
    // when that would be level index 0, past the last level, or when the stored index is out of
    // range.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {LevelReached{0, false}, std::nullopt},  // on level 1 anyway
        {LevelReached{0, true}, 1},
        {LevelReached{2, false}, 2},
        {LevelReached{8, true}, 9},
        {LevelReached{TOTAL_LEVELS - 1, false}, TOTAL_LEVELS - 1},
        {LevelReached{TOTAL_LEVELS - 1, true}, std::nullopt},  // reached the end: over again
        {LevelReached{TOTAL_LEVELS, false}, std::nullopt},
        {LevelReached{-1, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resume_level_index(c.reached), c.resume)
            << (c.reached ? c.reached->level_index : -9);
    }
    // The index counts from 0 and the text from 1, so index 2 reads as level 3.
    EXPECT_EQ(resume_text(2), "이어 하기: 3단계부터");
}

}  // namespace

/*
 * Checks the questions about money: how amounts and picks are written, how options are built, and
 * how LevelManager runs a level. Most tests seed the shared random generator, build trials, then
 * read the Korean text back into numbers with parse_won and parse_description, so wording and sums
 * are checked against each other. check_count_trial and check_make_trial hold the rules for the
 * two kinds of question and serve both ordinary and practice trials. The generator's state carries
 * over from call to call, so the seed has to be set before the trials are built for a failure to
 * be repeatable.
 */
#include "content/levels.h"
#include "content/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace boramnip {
namespace {

// The full prompt tells the two kinds of question apart: a trial with exactly this text is a
// counting one, and whatever else comes must end in MAKE_SUFFIX or check_make_trial stops.
constexpr std::string_view COUNT_PROMPT = "모두 얼마일까요?";
constexpr std::string_view MAKE_SUFFIX = "을 만들려면?";

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "12,345원" -> 12345; -1 if the text is not written that way.
int parse_won(std::string_view text) {
    if (!ends_with(text, "원")) {
        return -1;
    }
    text.remove_suffix(std::string_view("원").size());
    std::string digits;
    for (char c : text) {
        if (c != ',') {
            digits += c;
        }
    }
    // The order matters: stoi throws on text without digits, so the empty and digit checks come
    // first. Writing the number again with won_text then refuses wrong grouping: "1234원" gives
    // 1234, which is written "1,234원" and does not match, so the result is -1.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        won_text(std::stoi(digits)) != std::string(text) + "원") {
        return -1;
    }
    return std::stoi(digits);
}

// pieces adds up the counts, not the entries, so "천원 3장" is three pieces. Failed parsing returns
// zeros with ok false, and callers must look at ok before the sums.
struct Parsed {
    int pieces = 0;
    int total = 0;
    bool ok = true;
};

// "만원 2장, 오백원 1개" -> 3 pieces making 20,500.
Parsed parse_description(std::string_view text) {
    Parsed parsed;
    while (!text.empty()) {
        // Without a further comma, find gives npos: substr then takes all that is left and the
        // text becomes empty, which ends the loop.
        const auto comma = text.find(", ");
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? "" : text.substr(comma + 2);

        const auto space = part.find(' ');
        const std::string_view name = part.substr(0, space);
        const auto money = std::find_if(NAMES.begin(), NAMES.end(),
                                        [name](const auto& entry) { return entry.second == name; });
        // This must come before the count is cut out: with no space, space + 1 would wrap round to
        // 0 and take the whole part as the count.
        if (space == std::string_view::npos || money == NAMES.end()) {
            return {0, 0, false};
        }
        const std::string_view unit = money->first >= 1000 ? "장" : "개";
        std::string_view count = part.substr(space + 1);
        // Notes, from 1000 won up, are counted in 장 and coins in 개, so a coin with the notes' unit
        // is refused. A filler's trailing space would fail here too, which is why check_make_trial
        // strips it first.
        if (!ends_with(count, unit)) {
            return {0, 0, false};
        }
        count.remove_suffix(unit.size());
        const int n = std::stoi(std::string(count));
        parsed.pieces += n;
        parsed.total += n * money->first;
    }
    return parsed;
}

// A wrong amount is one note or coin of the level off the total, or a filler
// 100 to 900 won above it.
bool is_near_miss(int wrong, int total, const std::vector<int>& kinds) {
    const int diff = wrong - total;
    const bool one_piece_off =
        std::find(kinds.begin(), kinds.end(), diff < 0 ? -diff : diff) != kinds.end();
    const bool filler = diff >= 100 && diff <= 900 && diff % 100 == 0;
    // With kinds {10000} and total 5000, 15,000 passes as one note more and 5,100 as a filler,
    // while one note less would be -5000 and is refused. The -1 from parse_won fails the same
    // test, so a badly written option is caught here as well.
    return wrong > 0 && diff != 0 && (one_piece_off || filler);
}

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// this helper only, and the calling test goes on.
void expect_amount_options(const std::vector<std::string>& options, int total,
                           const std::vector<int>& kinds) {
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(std::set<std::string>(options.begin(), options.end()).size(), 4u)
        << "options must differ so the right one is unambiguous";
    EXPECT_EQ(std::count(options.begin(), options.end(), won_text(total)), 1);
    for (const std::string& option : options) {
        if (option == won_text(total)) {
            continue;
        }
        const int wrong = parse_won(option);
        EXPECT_TRUE(is_near_miss(wrong, total, kinds)) << option << " for total " << total;
    }
}

TEST(Won, GroupsDigitsInThrees) {
    const std::pair<int, std::string> cases[] = {
        {0, "0원"},          {500, "500원"},        {1000, "1,000원"},
        {20600, "20,600원"}, {100000, "100,000원"}, {1234567, "1,234,567원"},
    };
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(won_text(amount), text);
    }
}

// The last case has equal values apart from each other and out of order: both 5000s must still
// merge into one entry, placed ahead of the 100 and the 50.
TEST(Describe, CountsEachValueLargestFirst) {
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{10000, 10000, 500, 100}, "만원 2장, 오백원 1개, 백원 1개"},
        {{50000, 1000, 1000, 1000}, "오만원 1장, 천원 3장"},
        {{10, 10, 10, 10}, "십원 4개"},
        {{100, 5000, 50, 5000}, "오천원 2장, 백원 1개, 오십원 1개"},
    };
    for (const auto& [picked, text] : cases) {
        EXPECT_EQ(describe_money(picked), text);
    }
}

TEST(TrialRecord, FindsTheFirstMatchingOptionAndRefusesAMissingAnswer) {
    // The answer "b" stands at 1 and at 3, and the lower index is the one kept.
    const Trial trial("p", "b", {"a", "b", "c", "b"});
    EXPECT_EQ(trial.correct_index, 1);
    EXPECT_TRUE(trial.images.empty());
    EXPECT_TRUE(trial.image.empty());
    EXPECT_TRUE(trial.study_text.empty());
    EXPECT_THROW(Trial("p", "z", {"a", "b", "c", "d"}), std::invalid_argument);
}

TEST(AmountOptions, WrongAmountsArePositiveNearMisses) {
    struct Case {
        int total;
        LevelConfig config;
    };
    const Case cases[] = {
        {16000, get_level_config(0)},
        {3000, get_level_config(0)},  // 3000 - 5000 and 3000 - 10000 are refused
        {60, get_level_config(17)},   // six 10-won coins: 60 - 50 and 60 - 10 are fine
        {5000, {{10000}, 3, 0.0}},    // only 15,000 is a near miss: the rest are fillers
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 0; seed < 200; ++seed) {
            // Seeding anew for each round makes the seed in the trace enough to repeat that one
            // failure by itself.
            seed_random_for_tests(seed);
            SCOPED_TRACE("total " + std::to_string(c.total) + " seed " + std::to_string(seed));
            expect_amount_options(amount_options(c.total, c.config), c.total, c.config.kinds);
        }
    }
}

TEST(AmountOptions, FillsWithAmountsAboveTheTotalWhenNearMissesRunOut) {
    seed_random_for_tests(7);
    const std::vector<std::string> options = amount_options(5000, {{10000}, 3, 0.0});
    EXPECT_EQ(std::count(options.begin(), options.end(), "15,000원"), 1);
    int fillers = 0;
    for (const std::string& option : options) {
        const int amount = parse_won(option);
        // Adds 1 when the comparison holds. The right answer, exactly 5000, and the near miss of
        // 15,000 both fall outside the range, so of the four options two are left to be fillers.
        fillers += amount > 5000 && amount < 6000;
    }
    EXPECT_EQ(fillers, 2);
}

void check_count_trial(const Trial& trial, const LevelConfig& config, int level_index) {
    ASSERT_EQ(static_cast<int>(trial.images.size()), config.pieces);
    int total = 0;
    // Starts far above the value of a note, so the first picture passes the check for falling
    // order.
    int previous = 1 << 30;
    for (const std::string& image : trial.images) {
        // A trial names pictures, not values, so each name is looked up in MONEY to get its worth.
        // The ASSERT below must hold before the iterator is read.
        const auto money = std::find_if(MONEY.begin(), MONEY.end(),
                                        [&image](const Money& m) { return m.picture == image; });
        ASSERT_NE(money, MONEY.end()) << image;
        EXPECT_NE(std::find(config.kinds.begin(), config.kinds.end(), money->value),
                  config.kinds.end())
            << image << " at level " << level_index + 1;
        EXPECT_LE(money->value, previous) << "pictures go largest first";
        previous = money->value;
        total += money->value;
    }
    // The first six levels, index 0 to 5, keep their totals from 3,000 to 30,000 won. They are
    // also the levels that ask counting questions only.
    if (level_index <= 5) {
        EXPECT_GE(total, 3000);
        EXPECT_LE(total, 30000);
    }
    EXPECT_EQ(trial.answer, won_text(total));
    ASSERT_GE(trial.correct_index, 0);
    ASSERT_LT(trial.correct_index, 4);
    EXPECT_EQ(trial.options[trial.correct_index], trial.answer);
    expect_amount_options(trial.options, total, config.kinds);
    // The money the count after a wrong answer and the help read: the
    // pieces pictured, in their order.
    EXPECT_EQ(trial.task, QuestionTask::CountMoney);
    ASSERT_EQ(trial.money.size(), trial.images.size());
    for (std::size_t i = 0; i < trial.money.size(); ++i) {
        EXPECT_EQ(money_picture(trial.money[i]), trial.images[i]);
    }
    EXPECT_TRUE(trial.option_money.empty());
}

void check_make_trial(const Trial& trial) {
    ASSERT_TRUE(ends_with(trial.prompt, MAKE_SUFFIX)) << trial.prompt;
    // Cutting the suffix off "40원을 만들려면?" leaves "40원", which reads as 40. A badly written amount
    // gives -1, which the sum of the right option then cannot equal.
    const int total = parse_won(
        std::string_view(trial.prompt).substr(0, trial.prompt.size() - MAKE_SUFFIX.size()));
    EXPECT_TRUE(trial.images.empty());
    ASSERT_EQ(trial.options.size(), 4u);
    EXPECT_EQ(std::count(trial.options.begin(), trial.options.end(), trial.answer), 1);
    EXPECT_EQ(trial.options[trial.correct_index], trial.answer);

    // Holds the unmarked options only. Fillers are left out because several may read the same, as
    // when four 10-won coins are the only pick.
    std::set<std::string> plain;
    for (const std::string& option : trial.options) {
        // A trailing space marks a filler, an option added when no other pick was found. It must
        // still name four pieces, but it may make the asked sum, so the checks on sum and
        // repetition pass over it.
        const bool filler = ends_with(option, " ");
        const Parsed parsed =
            parse_description(filler ? option.substr(0, option.size() - 1) : option);
        ASSERT_TRUE(parsed.ok) << "'" << option << "'";
        EXPECT_EQ(parsed.pieces, 4) << option;
        if (option == trial.answer) {
            EXPECT_EQ(parsed.total, total) << option;
        } else if (!filler) {
            EXPECT_NE(parsed.total, total) << option << " also makes " << trial.prompt;
        }
        if (!filler) {
            EXPECT_TRUE(plain.insert(option).second) << "repeated option " << option;
        }
    }
    // Each option's pieces, in the options' order, are what its text names;
    // the question's money is the right option's.
    EXPECT_EQ(trial.task, QuestionTask::MakeAmount);
    ASSERT_EQ(trial.option_money.size(), trial.options.size());
    for (std::size_t i = 0; i < trial.options.size(); ++i) {
        const std::string& option = trial.options[i];
        const bool filler = ends_with(option, " ");
        // Works the other way from the parsing above: the stored pieces, written out again with
        // the filler's space put back, must give the option's exact text.
        EXPECT_EQ(describe_money(trial.option_money[i]) + (filler ? " " : ""), option);
    }
    EXPECT_EQ(trial.money, trial.option_money[static_cast<std::size_t>(trial.correct_index)]);
}

TEST(LevelManager, EveryLevelAsksWellFormedQuestions) {
    LevelManager manager;
    // Counts the make-amount questions per level over all seeds. With 300 seeds and five questions
    // each, a level has 1,500 chances, so a zero at the end means that the level does not ask
    // them.
    int make_questions[TOTAL_LEVELS] = {};
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        seed_random_for_tests(seed);
        for (int level = 0; level < TOTAL_LEVELS; ++level) {
            manager.start_level(level);
            ASSERT_EQ(manager.trials.size(), 5u);
            const LevelConfig config = get_level_config(level);
            for (const Trial& trial : manager.trials) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " level " +
                             std::to_string(level + 1) + ": " + trial.prompt);
                if (trial.prompt == COUNT_PROMPT) {
                    check_count_trial(trial, config, level);
                } else {
                    ++make_questions[level];
                    check_make_trial(trial);
                }
            }
        }
    }
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        if (level <= 5) {
            EXPECT_EQ(make_questions[level], 0) << "level " << level + 1;
        } else {
            EXPECT_GT(make_questions[level], 0) << "level " << level + 1;
        }
    }
}

TEST(MakeTrial, FillsWithMarkedDescriptionsWhenNoOtherPickExists) {
    // Four 10-won coins are the only pick: every further pick has the same sum.
    seed_random_for_tests(1);
    const Trial trial = make_trial({{10}, 4, 1.0});
    EXPECT_EQ(trial.prompt, "40원을 만들려면?");
    EXPECT_EQ(trial.answer, "십원 4개");
    // count compares whole strings, so the three marked options match and the answer, without the
    // space, does not.
    EXPECT_EQ(std::count(trial.options.begin(), trial.options.end(), "십원 4개 "), 3);
    EXPECT_EQ(trial.options[trial.correct_index], "십원 4개");
}

TEST(MakeTrial, UsesAtMostFourPiecesAndLeavesTheConfigAlone) {
    // The last level's config has six pieces, while check_make_trial wants four in every option.
    // The limit must therefore apply inside make_trial without writing to the config it was given.
    const LevelConfig config = get_level_config(19);
    seed_random_for_tests(3);
    for (int i = 0; i < 50; ++i) {
        check_make_trial(make_trial(config));
    }
    EXPECT_EQ(config.pieces, 6);
}

TEST(LevelManager, DrawsTheQuestionKindBeforeEachQuestion) {
    // One fraction per question even where every question is a counting one,
    // then the pick, then its options.
    seed_random_for_tests(42);
    LevelManager manager;
    manager.start_level(0);

    // The same seed again, so the draws below replay by hand what start_level did. They match only
    // while both take from the generator in the same order.
    seed_random_for_tests(42);
    const LevelConfig config = get_level_config(0);
    for (const Trial& trial : manager.trials) {
        // The value is thrown away, but the draw moves the generator on. Without it pick_money
        // would use the number meant for the kind of question, and every later pick would differ.
        random_fraction();
        const std::vector<int> picked = pick_money(config);
        int total = 0;
        for (int value : picked) {
            total += value;
        }
        const std::vector<std::string> options = amount_options(total, config);
        EXPECT_EQ(trial.answer, won_text(total));
        EXPECT_EQ(trial.options, options);
    }
}

TEST(LevelManager, RunsALevel) {
    LevelManager manager;
    EXPECT_EQ(manager.get_current_trial(), nullptr);
    EXPECT_FALSE(manager.check_answer(0)) << "no question yet";
    {
        const LevelInfo info = manager.get_level_info();
        EXPECT_EQ(info.level, 1);
        EXPECT_EQ(info.question, 1);
        EXPECT_EQ(info.total_questions, 0);
        EXPECT_EQ(info.score, 0);
    }

    seed_random_for_tests(5);
    manager.start_level(3);
    EXPECT_EQ(manager.get_current_level(), 3);
    ASSERT_NE(manager.get_current_trial(), nullptr);
    EXPECT_EQ(manager.get_current_trial()->options, manager.trials[0].options);

    const int right = manager.get_current_trial()->correct_index;
    EXPECT_TRUE(manager.check_answer(right));
    EXPECT_TRUE(manager.check_answer(right)) << "each call counts";
    // One wrong option that exists, then the indexes just outside 0 to 3. None of them may add to
    // the score, which stays at the two right calls.
    EXPECT_FALSE(manager.check_answer((right + 1) % 4));
    EXPECT_FALSE(manager.check_answer(-1));
    EXPECT_FALSE(manager.check_answer(4));
    EXPECT_EQ(manager.score, 2);

    // Four moves lead from the first question to the fifth, and the next call is refused.
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(manager.next_trial());
        EXPECT_EQ(manager.get_current_trial()->options, manager.trials[i].options);
    }
    EXPECT_FALSE(manager.next_trial());
    EXPECT_EQ(manager.get_current_trial()->options, manager.trials[4].options)
        << "the last question stays current";
    {
        const LevelInfo info = manager.get_level_info();
        EXPECT_EQ(info.level, 4);
        // The refused move still advances the number: it reads 6 of 5 although the fifth trial
        // stays current. The level is numbered from one, so index 3 shows as 4.
        EXPECT_EQ(info.question, 6);
        EXPECT_EQ(info.total_questions, 5);
        EXPECT_EQ(info.score, 2);
    }

    manager.start_level(3);
    EXPECT_EQ(manager.score, 0);
    EXPECT_EQ(manager.current_trial_index, 0);
}

TEST(LevelManager, APracticeAsksTheSameMoneyWithNewOptions) {
    LevelManager manager;
    for (std::uint64_t seed = 0; seed < 100; ++seed) {
        seed_random_for_tests(seed);
        // Taking the remainder walks through the levels in turn as the seed rises, so the hundred
        // seeds cover every level several times.
        const int level = static_cast<int>(seed % TOTAL_LEVELS);
        manager.start_level(level);
        const LevelConfig config = get_level_config(level);
        for (const Trial& missed : manager.trials) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + missed.prompt);
            // missed refers into manager.trials, so practice_trial has to leave that list as it is
            // while this loop runs.
            const Trial practice = manager.practice_trial(missed);
            EXPECT_EQ(practice.prompt, missed.prompt);
            EXPECT_EQ(practice.answer, missed.answer);
            EXPECT_EQ(practice.money, missed.money) << "the same money";
            EXPECT_EQ(practice.images, missed.images);
            // The lists are compared in order, so the same four options in another order count as
            // new.
            EXPECT_NE(practice.options, missed.options) << "new options";
            if (missed.task == QuestionTask::CountMoney) {
                check_count_trial(practice, config, level);
            } else {
                check_make_trial(practice);
            }
        }
    }
}

TEST(LevelManager, LastLevelAndBeyond) {
    LevelManager manager;
    EXPECT_EQ(manager.get_total_levels(), 20);
    // Set directly, without start_level, as is_last_level and next_level are checked here without
    // any trials.
    manager.current_level = 18;
    EXPECT_FALSE(manager.is_last_level());
    manager.next_level();
    EXPECT_EQ(manager.current_level, 19);
    EXPECT_TRUE(manager.is_last_level());
    manager.next_level();
    EXPECT_EQ(manager.current_level, 20) << "not prevented";

    seed_random_for_tests(9);
    // Starts at index 20, one past the last level, which must still give questions, built from the
    // last level's plan of six pieces. Only counting trials carry pictures, so the others are
    // passed over.
    manager.start_level(manager.current_level);
    for (const Trial& trial : manager.trials) {
        if (trial.prompt == COUNT_PROMPT) {
            EXPECT_EQ(trial.images.size(), 6u) << "the last row of the level plan";
        }
    }
}

}  // namespace
}  // namespace boramnip

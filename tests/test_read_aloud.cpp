// The words a voice reads: numbers, money and each screen's sentences, and
// a whole seeded game of them with nothing left for a voice to misread.
#include "content/language.h"
#include "content/levels.h"
#include "content/read_aloud.h"
#include "content/rng.h"
#include "content/spoken_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace boramnip {
namespace {

// Digits are read in groups of four, with a space between the groups: 250060 splits into 25 and
// 0060, giving "이십오만 육십". A leading one is dropped before ten, hundred, thousand and ten thousand
// (10000 is "만"), but kept before a hundred million ("일억"). Zero has a word of its own.
TEST(SpokenWordsTest, AmountsInSinoKoreanWordsSpacedBy10000) {
    const std::vector<std::pair<long long, std::string>> cases{
        {10, "십 원"},
        {50, "오십 원"},
        {60, "육십 원"},
        {100, "백 원"},
        {110, "백십 원"},
        {500, "오백 원"},
        {1000, "천 원"},
        {1010, "천십 원"},
        {1234, "천이백삼십사 원"},
        {5000, "오천 원"},
        {10000, "만 원"},
        {11000, "만 천 원"},
        {16000, "만 육천 원"},
        {20600, "이만 육백 원"},
        {21000, "이만 천 원"},
        {35000, "삼만 오천 원"},
        {50000, "오만 원"},
        {99990, "구만 구천구백구십 원"},
        {100000, "십만 원"},
        {110000, "십일만 원"},
        {250060, "이십오만 육십 원"},
        {310000, "삼십일만 원"},
        {999999, "구십구만 구천구백구십구 원"},
        {1000000, "백만 원"},
        {1010000, "백일만 원"},
        {10000000, "천만 원"},
        {100000000, "일억 원"},
        {123456789, "일억 이천삼백사십오만 육천칠백팔십구 원"},
        {0, "영 원"},
    };
    for (const auto& [won, words] : cases) {
        EXPECT_EQ(spoken_amount(won), words) << won;
    }
    // The number without its "원"; a negative one gets a word for the minus in front of the same
    // reading.
    EXPECT_EQ(sino_korean_number(-500), "마이너스 오백");
}

// Pieces are counted in native Korean words, while their value stays in Sino-Korean ones. The
// table holds the short forms used before a counter, such as "한" and "스무".
TEST(SpokenWordsTest, CountsOneToTwentyWithEachCounter) {
    const std::vector<std::string> native{
        "한",   "두",   "세",   "네",   "다섯",   "여섯",   "일곱",   "여덟",   "아홉",   "열",
        "열한", "열두", "열세", "열네", "열다섯", "열여섯", "열일곱", "열여덟", "열아홉", "스무"};
    for (int count = 1; count <= 20; ++count) {
        const std::string& n = native[static_cast<std::size_t>(count - 1)];
        EXPECT_EQ(native_count(count), n);
        for (const Money& money : MONEY) {
            const std::string name = spoken_amount(money.value);
            // From 1000 won up a piece is a note and is counted with "장"; below that it is called
            // "동전" and counted with "개".
            const std::string expected =
                money.value >= 1000 ? name + "짜리 " + n + " 장" : name + "짜리 동전 " + n + " 개";
            EXPECT_EQ(spoken_pieces(money.value, count), expected);
        }
    }
    // Written out in full, because the expected text in the loop is itself built with
    // spoken_amount and would follow a mistake there.
    EXPECT_EQ(spoken_pieces(10000, 2), "만 원짜리 두 장");
    EXPECT_EQ(spoken_pieces(500, 3), "오백 원짜리 동전 세 개");
    // Twenty is "스무" alone but "스물" before a unit, so 21 is "스물한". From 100 the hundreds are
    // Sino-Korean and the rest stays native: 120 is "백스무".
    const std::vector<std::pair<int, std::string>> beyond{
        {21, "스물한"}, {30, "서른"},  {45, "마흔다섯"}, {87, "여든일곱"}, {99, "아흔아홉"},
        {100, "백"},    {101, "백한"}, {120, "백스무"},  {200, "이백"}};
    for (const auto& [count, words] : beyond) {
        EXPECT_EQ(native_count(count), words) << count;
    }
}

// Only the first has a word of its own, "첫째"; the eleventh is built from the count as "열한째". The
// positions run parallel to the words and leap from 6 to 10.
TEST(SpokenWordsTest, OrdinalsOfTheOptions) {
    const std::vector<std::string> ordinals{"첫째",   "둘째", "셋째",   "넷째",  "다섯째",
                                            "여섯째", "열째", "열한째", "스무째"};
    const std::vector<int> positions{1, 2, 3, 4, 5, 6, 10, 11, 20};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(spoken_ordinal(positions[i]), ordinals[i]);
    }
}

// The readers must undo what the generator writes and refuse everything that is not exactly in
// that form, so that a text is never half read.
TEST(SpokenWordsTest, ShownTextsReadBack) {
    // Every amount the generator can write reads back as itself.
    for (long long won : {10LL, 990LL, 1000LL, 20600LL, 999999LL, 1234567LL}) {
        EXPECT_EQ(read_shown_amount(won_text(static_cast<int>(won))), won);
    }
    // Refused for a missing or misplaced comma, a leading zero, a missing "원", a number in words,
    // or more text after the amount, even a single space.
    for (const char* other : {"", "원", "1000원", "1,00원", "01,000원", "1,000", "1,000원 ",
                              "천 원", "1,000원을 만들려면?", ",100원"}) {
        EXPECT_FALSE(read_shown_amount(other)) << other;
    }

    const std::vector<PieceCount> pick{{10000, 2}, {500, 1}, {100, 1}};
    EXPECT_EQ(read_shown_combination("만원 2장, 오백원 1개, 백원 1개"), pick);
    // Unlike an amount, a combination may end in a space.
    EXPECT_EQ(read_shown_combination("만원 2장, 오백원 1개, 백원 1개 "), pick);
    // Every combination the generator writes reads back as its counts.
    seed_random_for_tests(7);
    for (int i = 0; i < 200; ++i) {
        // The pick lists one value for each piece, repeats included, so counting a value in it
        // gives the number of pieces expected in the text.
        const std::vector<int> picked = pick_money(get_level_config(19));
        const auto read = read_shown_combination(describe_money(picked));
        ASSERT_TRUE(read) << describe_money(picked);
        int pieces = 0;
        for (const PieceCount& piece : *read) {
            EXPECT_EQ(piece.count, std::count(picked.begin(), picked.end(), piece.value));
            pieces += piece.count;
        }
        // The check for each piece would not notice a value left out of the text; the sum does.
        EXPECT_EQ(pieces, static_cast<int>(picked.size()));
    }
    // Among the refusals: a note counted with the coins' "개", a count of zero or with a leading
    // zero, a dangling comma, a value with no piece of its own ("이만원"), and a comma without its
    // space.
    for (const char* other : {"", "만원", "만원 2개", "만원 0장", "만원 02장", "천원 1장,",
                              "천원 1장, ", "이만원 1장", "만원 2장,오백원 1개", "2,000원"}) {
        EXPECT_FALSE(read_shown_combination(other)) << other;
    }
}

// Numbers are replaced wherever they stand and the other words are kept. "원" after a number gets a
// space before it. A number needs no thousands comma to be read (12345), and a comma followed by a
// space separates two numbers, as in "1, 2".
TEST(SpokenWordsTest, AnyTextWithNumbersInWords) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"20,600원을 만들려면?", "이만 육백 원을 만들려면?"},
        {"모두 얼마일까요?", "모두 얼마일까요?"},
        {"단계 3", "단계 삼"},
        {"1,000원과 500원", "천 원과 오백 원"},
        {"12345원", "만 이천삼백사십오 원"},
        {"1, 2", "일, 이"},
    };
    for (const auto& [shown, words] : cases) {
        EXPECT_EQ(spoken_text(shown), words) << shown;
    }
}

TEST(ReadAloudTest, CountingQuestionReadsPromptPiecesAndOptions) {
    // The pictures stand for two notes of 10,000 and one of 1,000, so the board sentence must
    // group equal ones: "두 장", then "한 장". Their sum is the right answer, 21,000.
    const Trial trial("모두 얼마일까요?", "21,000원",
                      {"21,000원", "26,000원", "11,000원", "22,000원"},
                      {"bill_10000.png", "bill_10000.png", "bill_1000.png"});
    // The order is prompt, board, options. The prompt keeps its own question mark; the board and
    // each option end in a full stop.
    const Sentences expected{"모두 얼마일까요?",  "만 원짜리 두 장, 천 원짜리 한 장.",
                             "첫째, 이만 천 원.", "둘째, 이만 육천 원.",
                             "셋째, 만 천 원.",   "넷째, 이만 이천 원."};
    EXPECT_EQ(question_speech(trial), expected);
}

TEST(ReadAloudTest, MakeAmountQuestionReadsEachOptionAsItsPieces) {
    // No pictures are given, so the speech goes from the prompt straight to the options. The last
    // option ends in a space, which must not reach the spoken sentence.
    const Trial trial("20,600원을 만들려면?", "만원 2장, 오백원 1개, 백원 1개",
                      {"오만원 1장", "만원 2장, 오백원 1개, 백원 1개", "만원 1장, 오천원 2장",
                       "천원 3장, 오백원 1개 "});
    const Sentences expected{"이만 육백 원을 만들려면?", "첫째, 오만 원짜리 한 장.",
                             "둘째, 만 원짜리 두 장, 오백 원짜리 동전 한 개, 백 원짜리 동전 한 개.",
                             "셋째, 만 원짜리 한 장, 오천 원짜리 두 장.",
                             "넷째, 천 원짜리 세 장, 오백 원짜리 동전 한 개."};
    EXPECT_EQ(question_speech(trial), expected);
    EXPECT_TRUE(board_speech(trial).empty());

    // The longest option there can be is still one sentence.
    Trial coins = trial;
    // One of each coin, each with the longer "동전" wording. An option is not cut the way a long
    // board is, so front() must hold all four.
    coins.options[0] = "오백원 1개, 백원 1개, 오십원 1개, 십원 1개";
    EXPECT_EQ(options_speech(coins).front(),
              "첫째, 오백 원짜리 동전 한 개, 백 원짜리 동전 한 개, 오십 원짜리 동전 한 개, "
              "십 원짜리 동전 한 개.");
}

TEST(ReadAloudTest, ALongBoardIsCutIntoShortSentences) {
    Trial trial;
    // One picture of each piece in the table, enough to pass the length limit for one sentence.
    for (const Money& money : MONEY) {
        trial.images.emplace_back(money.picture);
    }
    const Sentences board = board_speech(trial);
    // With a single sentence the checks below would say nothing about cutting.
    ASSERT_GE(board.size(), 2u);
    std::string joined;
    for (const std::string& sentence : board) {
        EXPECT_LE(spoken_length(sentence), MAX_SPOKEN_LENGTH) << sentence;
        EXPECT_EQ(sentence.back(), '.');
        // Swapping each full stop for a comma undoes the cut: "A, B." and "C." become "A, B, C, ".
        // A piece that was lost, repeated or split would change the joined text.
        joined += sentence.substr(0, sentence.size() - 1) + ", ";
    }
    // Every piece once, in the money table's order, none split across sentences.
    EXPECT_EQ(joined,
              "오만 원짜리 한 장, 만 원짜리 한 장, 오천 원짜리 한 장, 천 원짜리 한 장, "
              "오백 원짜리 동전 한 개, 백 원짜리 동전 한 개, 오십 원짜리 동전 한 개, "
              "십 원짜리 동전 한 개, ");
}

TEST(ReadAloudTest, FeedbackAndEndLines) {
    const LanguageManager lang;
    EXPECT_EQ(feedback_speech(true, lang), Sentences{"맞았습니다."});
    EXPECT_EQ(feedback_speech(false, lang), Sentences{"큰 돈부터 차례로 세어 보세요."});

    // The first number is the level, the third the questions asked and the fourth those answered
    // right; the second is not spoken. Level numbers use Sino-Korean words and question counts
    // native ones. The three cases take the three wordings: some right, all right, none right.
    const std::vector<std::pair<LevelInfo, Sentences>> levels{
        {{3, 6, 5, 4}, {"삼 단계를 마쳤습니다.", "다섯 문제 가운데 네 문제를 맞혔습니다."}},
        {{1, 6, 5, 5}, {"일 단계를 마쳤습니다.", "다섯 문제를 모두 맞혔습니다."}},
        {{20, 6, 5, 0}, {"이십 단계를 마쳤습니다.", "다섯 문제 가운데 맞힌 문제는 없습니다."}},
    };
    for (const auto& [info, words] : levels) {
        EXPECT_EQ(level_end_speech(info, lang), words);
    }
    EXPECT_EQ(game_end_speech(87, 100, lang),
              (Sentences{"모든 단계를 마쳤습니다.", "백 문제 가운데 여든일곱 문제를 맞혔습니다."}));
}

// Nothing a voice would read as a symbol: no digit (so no thousands comma)
// and every "원" a word after a space; and no sentence too long for a voice.
void expect_speakable(const Sentences& sentences, const std::string& where) {
    // Stops this helper only, not the calling test, which goes on to its next sentences.
    ASSERT_FALSE(sentences.empty()) << where;
    for (const std::string& sentence : sentences) {
        EXPECT_FALSE(sentence.empty()) << where;
        // Looking byte by byte is enough: in UTF-8 an ASCII digit never occurs inside a Korean
        // character.
        EXPECT_EQ(std::find_if(sentence.begin(), sentence.end(),
                               [](char c) { return c >= '0' && c <= '9'; }),
                  sentence.end())
            << where << ": " << sentence;
        // The step of one byte lands inside the character just found, but UTF-8 cannot match "원"
        // from there, so the search moves on to the next whole one.
        for (auto at = sentence.find("원"); at != std::string::npos;
             at = sentence.find("원", at + 1)) {
            EXPECT_TRUE(at > 0 && sentence[at - 1] == ' ') << where << ": " << sentence;
        }
        EXPECT_LE(spoken_length(sentence), MAX_SPOKEN_LENGTH) << where << ": " << sentence;
    }
}

// Plays all levels under three seeds and checks each sentence on the way. Score and question count
// run on across the seeds, so the end-of-game line is also tried with larger numbers.
TEST(ReadAloudTest, AWholeSeededGameLeavesNothingToMisread) {
    const LanguageManager lang;
    LevelManager levels;
    int score = 0;
    int questions = 0;
    int make_questions = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        // Set before the levels are started, so that a failure can be repeated from the seed named
        // in its message.
        seed_random_for_tests(seed);
        for (int level = 0; level < TOTAL_LEVELS; ++level) {
            levels.start_level(level);
            do {
                // Fetched anew on each pass, and not used after next_trial has moved on.
                const Trial& trial = *levels.get_current_trial();
                const std::string where = "seed " + std::to_string(seed) + " level " +
                                          std::to_string(level + 1) + ": " + trial.prompt;
                const Sentences all = question_speech(trial);
                expect_speakable(all, where);
                const Sentences options = options_speech(trial);
                // Must hold before the loop and the check of the right option index into the list.
                ASSERT_EQ(options.size(), trial.options.size()) << where;
                for (std::size_t i = 0; i < options.size(); ++i) {
                    // Searching backwards from position 0 can only match at the start, so this
                    // asks whether the sentence begins with its ordinal.
                    EXPECT_EQ(options[i].rfind(spoken_ordinal(static_cast<int>(i) + 1) + ", ", 0),
                              0u)
                        << where << ": " << options[i];
                }
                if (!trial.images.empty()) {
                    // The board is read without its total; the right option holds it.
                    int total = 0;
                    for (const std::string& picture : trial.images) {
                        // Turns a picture's name back into its value through the money table, so
                        // the total does not come from the trial's own answer text.
                        total += std::find_if(MONEY.begin(), MONEY.end(), [&](const Money& m) {
                                     return m.picture == picture;
                                 })->value;
                    }
                    const std::string total_words = spoken_amount(total);
                    // The options are left out here, since one of them must say the total.
                    for (const Sentences& before : {prompt_speech(trial), board_speech(trial)}) {
                        for (const std::string& sentence : before) {
                            // The total counts as given away only when a full stop or comma
                            // follows it. Without that, a board worth 10,000 would fail on its own
                            // "만 원짜리", which starts with the same words.
                            EXPECT_EQ(sentence.find(total_words + "."), std::string::npos)
                                << where << ": " << sentence;
                            EXPECT_EQ(sentence.find(total_words + ","), std::string::npos)
                                << where << ": " << sentence;
                        }
                    }
                    EXPECT_EQ(options[static_cast<std::size_t>(trial.correct_index)],
                              spoken_ordinal(trial.correct_index + 1) + ", " + total_words + ".")
                        << where;
                } else {
                    // Counted so that the last check can prove that questions without pictures
                    // came up at all.
                    ++make_questions;
                }
                const bool right =
                    levels.check_answer(questions % 3 == 0 ? trial.correct_index : -1);
                score += right ? 1 : 0;
                ++questions;
                expect_speakable(feedback_speech(right, lang), where);
            } while (levels.next_trial());
            // Read after the level's last question and before the next start_level, while the info
            // still belongs to this level.
            expect_speakable(level_end_speech(levels.get_level_info(), lang),
                             "end of level " + std::to_string(level + 1));
        }
        expect_speakable(game_end_speech(score, questions, lang), "end of game");
    }
    EXPECT_GT(make_questions, 0);
}

}  // namespace
}  // namespace boramnip

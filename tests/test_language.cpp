/*
 * Checks the game's fixed Korean texts: lookup by key, title and subtitle, the guide, and the
 * characters a font must have. Every test reads constants or builds its own LanguageManager, so no
 * order between tests matters. Strings are compared as bytes, so the offsets and steps in the
 * later tests count UTF-8 bytes, not characters. The guide is reached by two routes, split here at
 * its newlines and through the manager's guide_lines, and both must agree once four catalogue
 * sentences are added.
 */
#include "content/language.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace boramnip {
namespace {

TEST(LanguageManager, LooksUpEveryKeyAndReturnsMissingKeysAsThemselves) {
    const LanguageManager language;
    std::set<std::string_view> keys;
    // A repeated key would leave one of its texts out of reach of a lookup, so insert must report
    // each key as new.
    for (const TextEntry& entry : TRANSLATIONS) {
        EXPECT_TRUE(keys.insert(entry.key).second) << "duplicate key " << entry.key;
        EXPECT_EQ(language.get_text(entry.key), entry.text) << entry.key;
    }
    EXPECT_EQ(language.get_text("correct"), "맞았습니다.");
    EXPECT_EQ(language.get_text("paper_basis"), PAPER_BASIS);
    EXPECT_EQ(language.get_text("pairs_found"), "pairs_found");
    EXPECT_EQ(language.get_text(""), "");
}

TEST(LanguageManager, StaysKorean) {
    LanguageManager language;
    EXPECT_EQ(language.get_current_language(), "ko");
    EXPECT_EQ(language.get_current_language(), "ko");
    EXPECT_EQ(language.current_language, "ko");
}

TEST(LanguageManager, TitleSubtitleAndControls) {
    const LanguageManager language;
    EXPECT_EQ(GAME_TITLE, "보람닢");
    EXPECT_EQ(language.get_text("controls"), GAME_SUBTITLE);
}

TEST(GuideText, HowToPlayFirstThenForCarers) {
    const std::string text(GUIDE_TEXT);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');

    std::vector<std::string> lines;
    // getline drops each newline and yields no extra line after the last one, so the closing
    // newline checked above does not add a seventeenth.
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 16u);
    // How to play closes with the catalogue's sentences on help, practice,
    // reading aloud and rests, before the part for carers.
    const LanguageManager lang;
    std::vector<std::string> shown = lines;
    // Index 8 is the blank line that ends how to play. Inserting before it puts the four sentences
    // at 8 to 11 and moves the blank to 12, so 3 to 11 are nine sentences in a row.
    shown.insert(shown.begin() + 8,
                 {lang.get_text("guide_help"), lang.get_text("guide_practice"),
                  lang.get_text("guide_read_aloud"), lang.get_text("guide_rest")});
    const auto& split = lang.guide_lines();
    EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), shown)
        << "the one split of the guide's text";
    for (const std::string& line :
         std::vector<std::string>(shown.begin() + 3, shown.begin() + 12)) {
        EXPECT_EQ(line.rfind("- ", 0), 0u) << "a sentence of how to play: " << line;
    }
    EXPECT_EQ(lines.front(), "보람닢 안내");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool should_be_empty = i == 1 || i == 8 || i == 12;
        EXPECT_EQ(lines[i].empty(), should_be_empty) << "line " << i + 1;
    }
    EXPECT_NE(lines.back().find("RESEARCH_BASIS.md 에"), std::string::npos);
    EXPECT_EQ(lines[2], "하는 방법") << "how to play at the top";
    EXPECT_EQ(lines[9].rfind("보호자께", 0), 0u) << "the research for carers after it";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("39번"), std::string::npos) << "no other game's number";
    }
}

TEST(PaperBasis, UsesMiddleDots) {
    const std::string_view middle_dot = "\u00B7";
    std::size_t dots = 0;
    // Stepping one byte on lands inside the two-byte dot just found, whose second byte cannot
    // start another match, so no dot counts twice.
    for (auto at = PAPER_BASIS.find(middle_dot); at != std::string_view::npos;
         at = PAPER_BASIS.find(middle_dot, at + 1)) {
        ++dots;
    }
    EXPECT_EQ(dots, 2u);
}

// A font is only used when it has these: without them the game's texts
// draw as boxes.
TEST(FontCheckCharacters, HangulOfTheTextsDigitsAndTheCommaOnce) {
    const std::string characters = font_check_characters();
    EXPECT_EQ(characters.substr(0, 11), "0123456789,");
    std::set<std::string> syllables;
    // A Hangul syllable takes three bytes in UTF-8. If the tail's length were not a multiple of
    // three, the last piece would be short and stop the test.
    for (std::size_t i = 11; i < characters.size(); i += 3) {
        const std::string one = characters.substr(i, 3);
        ASSERT_EQ(one.size(), 3u) << "only three-byte Hangul after the digits";
        EXPECT_TRUE(syllables.insert(one).second) << "twice: " << one;
    }
    for (const std::string_view needed : {"원", "보", "람", "닢", "맞", "았", "점", "수"}) {
        EXPECT_EQ(syllables.count(std::string(needed)), 1u) << needed;
    }
    for (const std::string_view absent : {"·", " ", "I", "-"}) {
        EXPECT_EQ(characters.find(absent), std::string::npos)
            << "not a Hangul syllable: " << absent;
    }
    EXPECT_GT(syllables.size(), 100u);
}

}  // namespace
}  // namespace boramnip

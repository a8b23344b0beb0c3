/*
 * Checks how text and values are written out as JSON. The string tests go through a small helper
 * that appends to an empty string and compare whole results, quotes included: valid UTF-8 must
 * come out as ASCII escapes, and broken bytes as U+FFFD. The other tests build JsonValue trees and
 * compare the text of numbers and containers.
 */
#include "shared/json_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace relko {
namespace {

std::string as_json_string(std::string_view utf8) {
    std::string out;
    append_json_string(out, utf8);
    return out;
}

struct EscapeCase {
    std::string input;
    std::string expected;
};

TEST(JsonText, StringsComeOutAsPureAsciiWithTheirEscapes) {
    // Characters above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
    // ten bits give d83d and lower ten de00. The NUL is added with an explicit length because a
    // plain literal would end there.
    const std::vector<EscapeCase> cases = {
        {"plain ASCII 0-9 ~", R"("plain ASCII 0-9 ~")"},
        {"단계", R"("\ub2e8\uacc4")"},
        {"17,000원", R"("17,000\uc6d0")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {std::string("\x01\x1f", 2) + std::string(1, '\0'), R"("\u0001\u001f\u0000")"},
        {"/ and \x7f stay", "\"/ and \x7f stay\""},
        {"é", R"("\u00e9")"},
        {"\xEF\xBF\xBF", R"("\uffff")"},
        {"😀", R"("\ud83d\ude00")"},
        {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(as_json_string(c.input), c.expected) << c.input;
    }
}

// Whatever bytes a text holds, the page must still get JSON it can parse.
TEST(JsonText, InvalidUtf8BecomesReplacementCharacters) {
    // A sequence cut short gives one replacement for the bytes that began it properly (EB 8B),
    // while bytes that can't begin or continue a character get one each (C0 AF gives two). The
    // literal after \xFF is split because b is a hex digit and would join the escape.
    const std::vector<EscapeCase> cases = {
        {"a\xFF"
         "b",
         R"("a\ufffdb")"},
        {"\x80", R"("\ufffd")"},
        {"\xC0\xAF", R"("\ufffd\ufffd")"},                      // overlong '/'
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},            // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // above U+10FFFF
        {"\xEB\x8B", R"("\ufffd")"},                            // cut short at the end
        {"\xEB\x8B"
         "x",
         R"("\ufffdx")"},  // cut short, the next character kept
        {"\xF0\x9F\x98"
         "\xEB\x8B\xA8",
         R"("\ufffd\ub2e8")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(as_json_string(c.input), c.expected);
    }
}

// 0.1 + 0.2 needs all 17 digits to read back as the same double, and JSON has no infinity, so that
// becomes null.
TEST(JsonText, NumbersAreIntegersOrShortestRoundTrip) {
    EXPECT_EQ(json_text(JsonValue(49)), "49");
    EXPECT_EQ(json_text(JsonValue(-7LL)), "-7");
    EXPECT_EQ(json_text(JsonValue(1.15)), "1.15");
    EXPECT_EQ(json_text(JsonValue(1.25)), "1.25");
    EXPECT_EQ(json_text(JsonValue(0.1 + 0.2)), "0.30000000000000004");
    EXPECT_EQ(json_text(JsonValue(std::numeric_limits<double>::infinity())), "null");
}

// "zeta" stays ahead of "alpha": members keep the order they were given in and are not sorted.
TEST(JsonText, ContainersKeepOrderWithOneSpaceAfterSeparators) {
    const JsonValue value = JsonObject{{"zeta", true},
                                       {"alpha", false},
                                       {"list", JsonArray{1, "두", JsonArray{}}},
                                       {"empty", JsonObject{}},
                                       {"none", nullptr}};
    EXPECT_EQ(json_text(value),
              R"({"zeta": true, "alpha": false, "list": [1, "\ub450", []], "empty": {}, )"
              R"("none": null})");
}

}  // namespace
}  // namespace relko

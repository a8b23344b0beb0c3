// Word wrapping with the game's own font on arbitrary bytes (UTF-8, broken
// UTF-8, NULs, every kind of white space) and any width. Checked against
// the rules themselves: paragraphs at line feeds, no line break inside a
// line, an empty line only for a paragraph without words, the words kept
// in order, each line as full as the width allows, and only a line of a
// single word wider than the width.

#include "shared/draw_text.h"
#include "shared/font.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const relko::Font& font_of_size(int size) {
    static std::map<int, std::unique_ptr<relko::Font>> fonts;
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream in(BORAMNIP_SOURCE_ASSETS "/fonts/malgun.ttf", std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }();
    auto& font = fonts[size];
    if (!font) {
        font = relko::Font::from_memory(bytes, size);
        if (!font) {
            std::abort();  // the game's font must open
        }
    }
    return *font;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += i > 0 ? " " : "";
        out += lines[i];
    }
    return out;
}

void check_paragraph(std::string_view paragraph, const relko::Font& font, int width,
                     std::vector<std::string>& all) {
    // Unbounded width: the paragraph's words joined by single spaces.
    const auto whole = relko::wrap_text(paragraph, font, INT_MAX);
    if (whole.size() != 1) {
        std::abort();
    }
    const auto lines = relko::wrap_text(paragraph, font, width);
    if (lines.empty() || join(lines) != whole[0]) {
        std::abort();  // words lost, added or reordered
    }
    if (whole[0].empty() && lines.size() != 1) {
        std::abort();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!whole[0].empty() && line.empty()) {
            std::abort();
        }
        if (!line.empty() && (line.front() == ' ' || line.back() == ' ')) {
            std::abort();
        }
        // Only a lone word may be wider than the width.
        if (line.find(' ') != std::string::npos && font.measure(line) > width) {
            std::abort();
        }
        // Greedy: the next line's first word did not fit on this one.
        if (i + 1 < lines.size()) {
            const std::string& next = lines[i + 1];
            if (font.measure(line + " " + next.substr(0, next.find(' '))) <= width) {
                std::abort();
            }
        }
    }
    all.insert(all.end(), lines.begin(), lines.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    static constexpr int kSizes[] = {12, 28, 34, 49, 67};
    const relko::Font& font = font_of_size(kSizes[data.ConsumeIntegralInRange(0, 4)]);
    int width = data.ConsumeIntegral<int>();
    if (data.ConsumeBool()) {
        width = data.ConsumeIntegralInRange(-10, 1200);  // the widths the game meets
    }
    const std::string text = data.ConsumeRemainingBytesAsString();

    const auto lines = relko::wrap_text(text, font, width);
    if (lines.empty()) {
        std::abort();
    }
    std::vector<std::string> expected;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        check_paragraph(std::string_view(text).substr(
                            start, end == std::string::npos ? std::string::npos : end - start),
                        font, width, expected);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (lines != expected) {
        std::abort();  // the whole text wraps as its paragraphs do
    }
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}

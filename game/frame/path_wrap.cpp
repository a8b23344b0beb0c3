/*
 * Cuts a text into pieces that end in a space or a path separator, then joins them greedily into
 * lines. Joined again, the pieces give the whole text, so only spaces at the ends of lines are
 * lost.
 */
#include "frame/path_wrap.h"

namespace boramnip {

namespace {

// The pieces a line may break between: words, and folders of a path.
std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' || text[i] == '\\') {
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        } else if (text[i] == ' ') {
            // The space stays with the piece before it; a break drops it.
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    // What follows the last break; nothing is added when the text ends in one.
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
    return out;
}

std::string without_trailing_space(std::string line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

}  // namespace

std::vector<std::string> wrap_with_paths(std::string_view text, int width,
                                         const std::function<int(std::string_view)>& width_of) {
    std::vector<std::string> lines;
    std::string current;
    for (const std::string_view piece : pieces(text)) {
        std::string candidate = current;
        candidate += piece;
        // An empty line takes its piece unmeasured, which keeps an overlong piece whole. The
        // trailing space is left out of the measure because it won't be drawn.
        if (current.empty() || width_of(without_trailing_space(candidate)) <= width) {
            current = std::move(candidate);
        } else {
            lines.push_back(without_trailing_space(std::move(current)));
            current = std::string(piece);
        }
    }
    // Runs for an empty text too, which gives one empty line.
    lines.push_back(without_trailing_space(std::move(current)));
    return lines;
}

}  // namespace boramnip

// Stand-ins for what the scene asks of fonts, pictures and the session
// log, of fixed and known sizes, so that scenes are checked without SDL.
#pragma once

#include "core/session_recorder.h"
#include "frame/scene.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip::testing {

class NoRows : public SessionRecorder {
  public:
    void started(std::string_view) override {}
    void answered(bool, int) override {}
    void helped() override {}
    std::optional<std::string> finished(std::string_view) override { return elsewhere; }
    // The folder a finished session's row went to instead of the log.
    std::optional<std::string> elsewhere;
};

// Every character (byte) is half the type size wide; a line of text is the
// size high and a fifth more apart; "note" pictures are twice as wide as
// high, "coin" ones round, and "lost" ones cannot show.
class FixedMeasures : public SceneMeasures {
  public:
    int wrapped_lines(const std::string& text, int size, int width) override {
        const int chars_per_line = std::max(1, width / std::max(1, size / 2));
        return std::max(1, (static_cast<int>(text.size()) + chars_per_line - 1) / chars_per_line);
    }
    void wrap(std::string_view text, int size, int width,
              std::vector<std::string>& lines) override {
        const auto chars_per_line =
            static_cast<std::size_t>(std::max(1, width / std::max(1, size / 2)));
        lines.clear();
        for (std::size_t at = 0; at < text.size() || lines.empty(); at += chars_per_line) {
            lines.emplace_back(text.substr(std::min(at, text.size()), chars_per_line));
        }
    }
    int text_width(std::string_view text, int size) override {
        return static_cast<int>(text.size()) * (size / 2);
    }
    int text_height(int size) override { return size; }
    int line_skip(int size) override { return size * 6 / 5; }
    std::optional<ScreenSize> picture_size(const std::string& name, int fit) override {
        if (name.starts_with("note")) {
            return ScreenSize{fit, fit / 2};
        }
        if (name.starts_with("coin")) {
            return ScreenSize{fit, fit};
        }
        return std::nullopt;
    }
};

}  // namespace boramnip::testing

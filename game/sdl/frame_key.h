// What one frame's picture depends on, folded into a few numbers, so that a
// frame that would equal the one on screen is found without drawing it.
#pragma once

#include "geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

struct FrameKey {
    int state = -1;             // the play state's number, -1 for none
    std::uint64_t content = 0;  // every text, number and rectangle the frame shows
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
};

// 64-bit FNV-1a over the values added, each with its length where it has
// one, so that ("ab", "c") and ("a", "bc") differ. Allocates nothing.
class FrameKeyHash {
  public:
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) {
            byte(static_cast<unsigned char>(c));
        }
    }
    void add(const std::string& text) { add(std::string_view(text)); }
    void add(const char* text) = delete;  // a pointer is no text: say which

    void add(const std::vector<std::string>& texts) {
        add(static_cast<std::uint64_t>(texts.size()));
        for (const auto& text : texts) {
            add(text);
        }
    }
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            byte(static_cast<unsigned char>(value >> (8 * i)));
        }
    }
    void add(int value) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    void add(bool value) { byte(value ? 1 : 0); }
    void add(const relko::Rect& rect) {
        add(rect.x);
        add(rect.y);
        add(rect.w);
        add(rect.h);
    }
    void add(const relko::Color& color) {
        byte(color.r);
        byte(color.g);
        byte(color.b);
    }

    std::uint64_t value() const { return hash_; }

  private:
    void byte(unsigned char b) {
        hash_ ^= b;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace boramnip

// A small strict reader for the page's JSON text, written from the JSON
// grammar alone so that it shares nothing with the encoder it checks. Beyond
// the grammar it holds the text to the page's form: pure ASCII, ", "
// between members and items, ": " after keys, no other white space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace boramnip::fuzz {

// Reads JSON text into a tree of Parsed nodes by recursive descent and, apart from that, checks
// bytes for well-formed UTF-8. The entry point refuses non-ASCII text, then one function picks a
// reader from the next character, and the array and object readers call it again for what they
// hold. The readers share one cursor that only moves forward, so a false from one of them ends the
// whole parse. Strings and items are appended, so the caller passes a fresh node, and after a
// failure it holds whatever was read until then.
struct Parsed {
    enum Kind { Null, True, False, Number, String, Array, Object } kind = Null;
    std::string text;               // a number as written, or a string decoded to UTF-8
    std::vector<Parsed> items;      // an array's items, or an object's values
    // keys[i] names items[i]. A repeated key is kept as a second pair, neither merged nor refused.
    std::vector<std::string> keys;  // an object's keys, in order
};

class StrictJson {
  public:
    // True when `text` is exactly one value in the page's form.
    static bool parse(std::string_view text, Parsed& out) {
        for (unsigned char c : text) {
            if (c >= 0x80) {
                return false;
            }
        }
        StrictJson reader(text);
        // The size check refuses anything after the value, even one trailing space.
        return reader.value(out, 0) && reader.pos_ == text.size();
    }

  private:
    explicit StrictJson(std::string_view s) : s_(s) {}

    bool eat(std::string_view token) {
        // substr shortens the token at the end of the text, so a cut-off "nul" compares unequal.
        // It would throw only if pos_ passed the end, which no reader lets happen.
        if (s_.substr(pos_, token.size()) != token) {
            return false;
        }
        pos_ += token.size();
        return true;
    }
    // The '\0' given at the end matches no case, digit or sign, so callers need no end check of
    // their own. A real NUL byte in the text is refused the same way.
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool value(Parsed& out, int depth) {
        // Bounds the recursion: the outermost value has depth 0, so a value inside 64 arrays or
        // objects is read and one inside 65 is refused.
        if (depth > 64) {
            return false;
        }
        switch (peek()) {
            case 'n':
                out.kind = Parsed::Null;
                return eat("null");
            case 't':
                out.kind = Parsed::True;
                return eat("true");
            case 'f':
                out.kind = Parsed::False;
                return eat("false");
            case '"':
                out.kind = Parsed::String;
                return string(out.text);
            case '[':
                return array(out, depth);
            case '{':
                return object(out, depth);
            default:
                // Everything else lands here, including white space, a stray "]" and the end of
                // the text; number() refuses them for want of a digit.
                out.kind = Parsed::Number;
                return number(out.text);
        }
    }

    bool number(std::string& text) {
        const std::size_t start = pos_;
        eat("-");
        // No digits are read after a leading zero, so "01" stops at the "1" and the caller refuses
        // what is left.
        if (eat("0")) {
        } else if (digit(peek()) && peek() != '0') {
            while (digit(peek()))
                ++pos_;
        } else {
            return false;
        }
        if (eat(".")) {
            if (!digit(peek()))
                return false;
            while (digit(peek()))
                ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (!digit(peek()))
                return false;
            while (digit(peek()))
                ++pos_;
        }
        // The spelling is kept, so "1.50e+3" stays as it is and no number is too large or rounded.
        text.assign(s_.substr(start, pos_ - start));
        return true;
    }

    bool hex4(unsigned& unit) {
        if (pos_ + 4 > s_.size())
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            unit <<= 4;
            if (digit(c))
                unit |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Takes the top bits into the lead byte and six into each following one: U+20AC becomes E2 82
    // AC. string() passes no surrogates and nothing above U+10FFFF.
    static void put_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A string literal; a lone surrogate is refused, since the page would
    // get a character that does not exist.
    bool string(std::string& out) {
        if (!eat("\""))
            return false;
        while (true) {
            if (pos_ >= s_.size())
                return false;
            const auto c = static_cast<unsigned char>(s_[pos_++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= s_.size())
                return false;
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned unit = 0;
                    if (!hex4(unit))
                        return false;
                    // A low half is legal only straight after a high one, where the branch below
                    // reads it, so one met here stands alone.
                    if (unit >= 0xDC00 && unit <= 0xDFFF)
                        return false;
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        unsigned low = 0;
                        if (!eat("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return false;
                        }
                        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                        // U+1F600.
                        put_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    } else {
                        put_utf8(out, unit);
                    }
                    break;
                }
                default:
                    return false;
            }
        }
    }

    bool array(Parsed& out, int depth) {
        out.kind = Parsed::Array;
        eat("[");
        // The empty array is settled before the loop, so "[1, ]" fails: after ", " a value must
        // follow.
        if (eat("]"))
            return true;
        while (true) {
            out.items.emplace_back();
            // The reference from back() stays good during the call, since deeper levels grow their
            // own items and not this vector.
            if (!value(out.items.back(), depth + 1))
                return false;
            if (eat("]"))
                return true;
            if (!eat(", "))
                return false;
        }
    }

    bool object(Parsed& out, int depth) {
        out.kind = Parsed::Object;
        eat("{");
        if (eat("}"))
            return true;
        while (true) {
            out.keys.emplace_back();
            out.items.emplace_back();
            if (!string(out.keys.back()) || !eat(": ") || !value(out.items.back(), depth + 1)) {
                return false;
            }
            if (eat("}"))
                return true;
            if (!eat(", "))
                return false;
        }
    }

    // A view and not a copy; the reader lives only inside parse(), while the caller's text is
    // still there.
    std::string_view s_;
    std::size_t pos_ = 0;
};

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
inline bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead before it, or a byte from F8 up.
            return false;
        }
        // The last continuation byte is at i + n, so a sequence cut off by the end is refused
        // before the loop reads past it.
        if (i + static_cast<std::size_t>(n) >= bytes.size()) {
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The least code point that needs n continuation bytes. C0 80 decodes to 0 with n = 1,
        // below 0x80, and is refused as overlong.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

}  // namespace boramnip::fuzz

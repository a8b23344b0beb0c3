#include "shared/json_text.h"

#include "shared/utf8_decode.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace relko {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned unit) {
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

void append_code_point(std::string& out, char32_t cp) {
    if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        append_u_escape(out, 0xD800 + static_cast<unsigned>(v >> 10));
        append_u_escape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    } else {
        append_u_escape(out, static_cast<unsigned>(cp));
    }
}

void append_value(std::string& out, const JsonValue& value);

struct ValueWriter {
    std::string& out;
    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(long long i) const { append_json_number(out, i); }
    void operator()(double d) const { append_json_number(out, d); }
    void operator()(const std::string& s) const { append_json_string(out, s); }
    void operator()(const JsonArray& items) const {
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) {
                out += ", ";
            }
            append_value(out, items[i]);
        }
        out += ']';
    }
    void operator()(const JsonObject& members) const {
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) {
                out += ", ";
            }
            append_json_string(out, members[i].first);
            out += ": ";
            append_value(out, members[i].second);
        }
        out += '}';
    }
};

void append_value(std::string& out, const JsonValue& value) {
    std::visit(ValueWriter{out}, value.value);
}

}  // namespace

void append_json_string(std::string& out, std::string_view utf8) {
    out += '"';
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte >= 0x80) {
            append_code_point(out, next_code_point(utf8, pos));
            continue;
        }
        ++pos;
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (byte < 0x20) {
                    append_u_escape(out, byte);
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    out += '"';
}

void append_json_number(std::string& out, long long value) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void append_json_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
#else
    // A standard library without floating-point to_chars (the browser
    // toolchain's): the fewest significant digits that read back exactly.
    for (int digits = 1; digits <= 17; ++digits) {
        const int n = std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (digits == 17 || std::strtod(buf, nullptr) == value) {
            out.append(buf, static_cast<std::size_t>(n));
            return;
        }
    }
#endif
}

std::string json_text(const JsonValue& value) {
    std::string out;
    append_value(out, value);
    return out;
}

JsonArray json_strings(const std::vector<std::string>& items) {
    JsonArray array;
    array.reserve(items.size());
    for (const auto& item : items) {
        array.emplace_back(item);
    }
    return array;
}

}  // namespace relko

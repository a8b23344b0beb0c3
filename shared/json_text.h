// JSON values and their text as the hosting page receives it: members in
// the order given, ", " between members and items, ": " after keys, and
// pure ASCII (every other character as a \u escape), so the page's parser
// gets the same text whatever encoding the transport assumes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace relko {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
// Members in the order they are written.
using JsonObject = std::vector<std::pair<std::string, JsonValue>>;

struct JsonValue {
    std::variant<std::nullptr_t, bool, long long, double, std::string, JsonArray, JsonObject> value;

    JsonValue() : value(nullptr) {}
    JsonValue(std::nullptr_t) : value(nullptr) {}
    JsonValue(bool b) : value(b) {}
    JsonValue(int i) : value(static_cast<long long>(i)) {}
    JsonValue(long long i) : value(i) {}
    JsonValue(double d) : value(d) {}
    JsonValue(std::string s) : value(std::move(s)) {}
    JsonValue(std::string_view s) : value(std::string(s)) {}
    JsonValue(const char* s) : value(std::string(s)) {}
    JsonValue(JsonArray a) : value(std::move(a)) {}
    JsonValue(JsonObject o) : value(std::move(o)) {}
};

// The whole value as one line of JSON text.
std::string json_text(const JsonValue& value);

// One string literal, quotes included. Bytes that are not valid UTF-8 each
// become U+FFFD, so the result is always valid JSON.
void append_json_string(std::string& out, std::string_view utf8);
// Integers in decimal; other numbers in the shortest form that reads back
// to the same double. Infinity and NaN, which JSON lacks, become null.
void append_json_number(std::string& out, long long value);
void append_json_number(std::string& out, double value);

// An array of strings, the common case of the page's state.
JsonArray json_strings(const std::vector<std::string>& items);

}  // namespace relko

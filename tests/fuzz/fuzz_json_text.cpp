// The page's JSON text from arbitrary values: strings of any bytes (invalid
// UTF-8 included), every double (NaN, infinities, subnormals), nesting.
// The text must read back, with a reader that shares nothing with the
// encoder, as the same value: pure ASCII, the page's separators, valid
// UTF-8 kept exactly, numbers that read back to the same double.

#include "shared/json_text.h"
#include "strict_json.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using boramnip::fuzz::Parsed;
using relko::JsonValue;

JsonValue make_value(FuzzedDataProvider& data, int depth) {
    switch (data.ConsumeIntegralInRange(0, depth < 6 ? 6 : 4)) {
        case 0:
            return nullptr;
        case 1:
            return data.ConsumeBool();
        case 2:
            return data.ConsumeIntegral<long long>();
        case 3: {
            const auto bits = data.ConsumeIntegral<std::uint64_t>();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case 4:
            return data.ConsumeRandomLengthString(64);
        case 5: {
            relko::JsonArray items(data.ConsumeIntegralInRange(0, 6));
            for (auto& item : items) {
                item = make_value(data, depth + 1);
            }
            return items;
        }
        default: {
            relko::JsonObject members(data.ConsumeIntegralInRange(0, 6));
            for (auto& member : members) {
                member.first = data.ConsumeRandomLengthString(16);
                member.second = make_value(data, depth + 1);
            }
            return members;
        }
    }
}

void check_string(const std::string& original, const std::string& decoded) {
    if (!boramnip::fuzz::is_valid_utf8(decoded)) {
        std::abort();  // the page would get bytes that are no text
    }
    if (boramnip::fuzz::is_valid_utf8(original) && decoded != original) {
        std::abort();  // text lost on the way
    }
}

void check(const JsonValue& value, const Parsed& parsed) {
    if (std::holds_alternative<std::nullptr_t>(value.value)) {
        if (parsed.kind != Parsed::Null)
            std::abort();
    } else if (const bool* b = std::get_if<bool>(&value.value)) {
        if (parsed.kind != (*b ? Parsed::True : Parsed::False))
            std::abort();
    } else if (const long long* i = std::get_if<long long>(&value.value)) {
        if (parsed.kind != Parsed::Number || parsed.text != std::to_string(*i))
            std::abort();
    } else if (const double* d = std::get_if<double>(&value.value)) {
        if (!std::isfinite(*d)) {
            if (parsed.kind != Parsed::Null)
                std::abort();
        } else if (parsed.kind != Parsed::Number ||
                   std::strtod(parsed.text.c_str(), nullptr) != *d) {
            std::abort();
        }
    } else if (const std::string* s = std::get_if<std::string>(&value.value)) {
        if (parsed.kind != Parsed::String)
            std::abort();
        check_string(*s, parsed.text);
    } else if (const auto* items = std::get_if<relko::JsonArray>(&value.value)) {
        if (parsed.kind != Parsed::Array || parsed.items.size() != items->size())
            std::abort();
        for (std::size_t k = 0; k < items->size(); ++k) {
            check((*items)[k], parsed.items[k]);
        }
    } else if (const auto* members = std::get_if<relko::JsonObject>(&value.value)) {
        if (parsed.kind != Parsed::Object || parsed.keys.size() != members->size()) {
            std::abort();
        }
        for (std::size_t k = 0; k < members->size(); ++k) {
            check_string((*members)[k].first, parsed.keys[k]);
            check((*members)[k].second, parsed.items[k]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // The whole input as one string first: the case the page meets most.
    const std::string raw(reinterpret_cast<const char*>(bytes), size);
    {
        std::string text;
        relko::append_json_string(text, raw);
        Parsed parsed;
        if (!boramnip::fuzz::StrictJson::parse(text, parsed) || parsed.kind != Parsed::String) {
            std::abort();
        }
        check_string(raw, parsed.text);
    }
    FuzzedDataProvider data(bytes, size);
    const JsonValue value = make_value(data, 0);
    const std::string text = relko::json_text(value);
    Parsed parsed;
    if (!boramnip::fuzz::StrictJson::parse(text, parsed)) {
        std::abort();
    }
    check(value, parsed);
    return 0;
}

// The page's small texts (PageKeys) in the browser's localStorage, which
// answers at once. A storage that is missing, blocked (a private window,
// a page not allowed to keep data) or full ends in the quiet default: no
// names, no text, a refused write. Only the browser build has it.
#ifdef __EMSCRIPTEN__

#include "platform/page_keys.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

// clang-format off

// The names under `prefix`, each followed by a NUL, as one malloc'ed
// block; 0 when the storage cannot be read. `size` gets the block's size.
EM_JS(char*, relko_keys_names, (const char* prefix, int* size), {
    try {
        var storage = window.localStorage;
        var start = UTF8ToString(prefix);
        var found = [];
        for (var i = 0; i < storage.length; i++) {
            var name = storage.key(i);
            if (name !== null && name.indexOf(start) === 0 && name.indexOf(String.fromCharCode(0)) < 0) {
                found.push(name);
            }
        }
        var total = 0;
        var lengths = found.map(function (n) { var l = lengthBytesUTF8(n) + 1; total += l; return l; });
        var out = _malloc(total + 1);
        if (!out) {
            return 0;
        }
        var at = out;
        for (var j = 0; j < found.length; j++) {
            stringToUTF8(found[j], at, lengths[j]);
            at += lengths[j];
        }
        HEAP32[size >> 2] = total;
        return out;
    } catch (e) {
        return 0;
    }
});

// The text under `name`, malloc'ed; 0 when there is none or it cannot be read.
EM_JS(char*, relko_keys_get, (const char* name), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) {
            return 0;
        }
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        if (out) {
            stringToUTF8(text, out, size);
        }
        return out;
    } catch (e) {
        return 0;
    }
});

// 1 when the storage kept it, 0 when it refused (full, blocked).
EM_JS(int, relko_keys_set, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace boramnip {

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using Owned = std::unique_ptr<char, FreeDeleter>;

class LocalStorageKeys final : public PageKeys {
  public:
    std::vector<std::string> names(std::string_view prefix) override {
        int size = 0;
        const Owned block(relko_keys_names(std::string(prefix).c_str(), &size));
        std::vector<std::string> found;
        if (!block) {
            return found;
        }
        for (int at = 0; at < size;) {
            found.emplace_back(block.get() + at);
            at += static_cast<int>(found.back().size()) + 1;
        }
        return found;
    }

    std::optional<std::string> get(std::string_view name) override {
        const Owned text(relko_keys_get(std::string(name).c_str()));
        if (!text) {
            return std::nullopt;
        }
        return std::string(text.get());
    }

    bool set(std::string_view name, std::string_view text) override {
        // The texts are the game's own CSV, with no NUL in them.
        return relko_keys_set(std::string(name).c_str(), std::string(text).c_str()) != 0;
    }
};

}  // namespace

PageKeys& web_page_keys() {
    static LocalStorageKeys keys;
    return keys;
}

}  // namespace boramnip

#endif  // __EMSCRIPTEN__

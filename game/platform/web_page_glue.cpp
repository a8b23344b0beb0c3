// Every call from C++ into the hosting page's JavaScript lives here, in two
// guarded functions: one that uses a member of a page object (calls it when
// it is a function, else reads it), and one that reads the canvas metrics.
// Over them: the page (BrowserPage), the page's store of the session log
// (PageLogStorage) and of the players' settings (PageSettingsStorage).
// A missing object, a missing member or a throwing page all end in the quiet
// default, never in an exception crossing into the game. The names they use
// are the page protocol's (content/page_protocol.h).
#ifdef __EMSCRIPTEN__

#include "platform/web_page_glue.h"

#include "content/page_protocol.h"
#include "shared/json_text.h"

#include <emscripten.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>

// clang-format off

// Uses member `member` of the page object `object` (a member of window): a
// function is called, with the text `argument` when that is not 0, and its
// result taken; anything else is taken as it is. With `member` 0, only asks whether the object is there. Returns 1
// when the object was there and nothing threw, else 0. When `result` is not 0
// and the value taken is something (not null, undefined, "" or false), its
// text is stored there as a malloc'ed UTF-8 string, which the caller frees.
EM_JS(int, relko_page_use, (const char* object, const char* member, const char* argument,
                            char** result), {
    try {
        var holder = window[UTF8ToString(object)];
        if (holder === null || holder === undefined) {
            return 0;
        }
        if (!member) {
            return 1;
        }
        var value = holder[UTF8ToString(member)];
        if (typeof value === 'function') {
            value = argument ? value.call(holder, UTF8ToString(argument)) : value.call(holder);
        }
        if (!result || value === null || value === undefined || value === "" || value === false) {
            return 1;
        }
        var text = String(value);
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        if (out) {
            stringToUTF8(text, out, size);
            HEAP32[result >> 2] = out;
        }
        return 1;
    } catch (e) {
        return 0;
    }
});

// Fills out[i] with the member names[i] of window[object] (`names` separated
// by commas, `count` of them). Returns -1 when there is no such object, else
// a mask of the members that hold a finite number.
EM_JS(int, relko_page_read_numbers, (const char* object, const char* names, int count,
                                     double* out), {
    try {
        var m = window[UTF8ToString(object)];
        if (m === null || m === undefined || typeof m !== 'object') {
            return -1;
        }
        var list = UTF8ToString(names).split(',');
        var mask = 0;
        for (var i = 0; i < count && i < list.length; i++) {
            var v = m[list[i]];
            if (v === null || v === undefined) {
                continue;
            }
            var n = Number(v);
            if (!isFinite(n)) {
                continue;
            }
            HEAPF64[(out >> 3) + i] = n;
            mask |= (1 << i);
        }
        return mask;
    } catch (e) {
        return -1;
    }
});
// clang-format on

namespace boramnip {

namespace {

namespace protocol = page_protocol;

// The protocol's names go to JavaScript as C strings: each is a literal, so
// the byte after its last one is the literal's NUL.
constexpr bool ends_with_nul(std::string_view name) {
    return name.data()[name.size()] == '\0';
}
static_assert(ends_with_nul(protocol::GAME_UI) && ends_with_nul(protocol::CANVAS_METRICS) &&
              ends_with_nul(protocol::SPEECH) && ends_with_nul(protocol::SESSION_LOG) &&
              ends_with_nul(protocol::SETTINGS_STORE));
static_assert([] {
    for (const std::string_view name : protocol::method::all) {
        if (!ends_with_nul(name)) {
            return false;
        }
    }
    for (const std::string_view name : protocol::log_method::all) {
        if (!ends_with_nul(name)) {
            return false;
        }
    }
    for (const std::string_view name : protocol::settings_method::all) {
        if (!ends_with_nul(name)) {
            return false;
        }
    }
    for (const std::string_view name : protocol::speech_method::all) {
        if (!ends_with_nul(name)) {
            return false;
        }
    }
    return true;
}());

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// `object` is one of the protocol's objects.
bool use(std::string_view object, std::string_view member, const char* argument = nullptr) {
    return relko_page_use(object.data(), member.data(), argument, nullptr) != 0;
}

// The text the member gave, if any.
std::optional<std::string> text_of(std::string_view object, std::string_view member,
                                   const char* argument = nullptr) {
    char* result = nullptr;
    relko_page_use(object.data(), member.data(), argument, &result);
    const std::unique_ptr<char, FreeDeleter> text(result);
    if (!text || text.get()[0] == '\0') {
        return std::nullopt;
    }
    return std::string(text.get());
}

// The metrics' member names as the reader takes them, in the protocol's order.
const std::string& metrics_names() {
    static const std::string names = [] {
        std::string joined;
        for (const std::string_view name : protocol::metrics::all) {
            joined.append(joined.empty() ? "" : ",").append(name);
        }
        return joined;
    }();
    return names;
}

class WebPage final : public BrowserPage {
  public:
    bool has_game_ui() override {
        return relko_page_use(protocol::GAME_UI.data(), nullptr, nullptr, nullptr) != 0;
    }

    void focus_canvas() override { use(protocol::GAME_UI, protocol::method::focusCanvas); }

    std::optional<std::string> consume_action() override {
        return text_of(protocol::GAME_UI, protocol::method::consumeAction);
    }

    void set_state(const std::string& json) override {
        use(protocol::GAME_UI, protocol::method::setState, json.c_str());
    }
    void set_guide(const std::string& json) override {
        use(protocol::GAME_UI, protocol::method::setGuide, json.c_str());
    }
    void set_board(const std::string& json) override {
        use(protocol::GAME_UI, protocol::method::setBoard, json.c_str());
    }
    void set_players(const std::string& json) override {
        use(protocol::GAME_UI, protocol::method::setPlayers, json.c_str());
    }
    void set_settings(const std::string& json) override {
        use(protocol::GAME_UI, protocol::method::setSettings, json.c_str());
    }

    std::optional<CanvasMetrics> canvas_metrics() override {
        CanvasMetrics m;
        // In the order of protocol::metrics::all.
        const std::array<std::optional<double>*, protocol::metrics::all.size()> members{
            &m.left,    &m.top,           &m.width,          &m.height,      &m.clientX,
            &m.clientY, &m.viewportWidth, &m.viewportHeight, &m.touchPointer};
        std::array<double, protocol::metrics::all.size()> values{};
        const int mask =
            relko_page_read_numbers(protocol::CANVAS_METRICS.data(), metrics_names().c_str(),
                                    static_cast<int>(values.size()), values.data());
        if (mask < 0) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            if ((mask & (1 << i)) != 0) {
                *members[i] = values[i];
            }
        }
        return m;
    }
};

// The session log's calls: each argument one JSON text, each answer a text.
class WebPageLog final : public PageLogStorage {
  public:
    std::string open(std::string_view log, std::string_view header) override {
        // A page without the object keeps no log: that is the reason.
        return text_of(
                   protocol::SESSION_LOG, protocol::log_method::open,
                   relko::json_text(relko::JsonObject{{"log", log}, {"header", header}}).c_str())
            .value_or(has_log() ? "" : "the page keeps no session log");
    }

    std::string new_session() override {
        return text_of(protocol::SESSION_LOG, protocol::log_method::newSession).value_or("");
    }

    void put_journal(std::string_view log, const std::string& session, std::uint64_t seq,
                     std::string_view rows) override {
        call(protocol::log_method::putJournal,
             relko::JsonObject{{"log", log},
                               {"session", session},
                               {"seq", static_cast<long long>(seq)},
                               {"rows", rows}});
    }

    void put_row(std::string_view log, const std::string& session, std::string_view header,
                 std::string_view rows) override {
        call(protocol::log_method::putRow,
             relko::JsonObject{
                 {"log", log}, {"session", session}, {"header", header}, {"rows", rows}});
    }

    std::size_t recover(std::string_view header) override {
        const std::string count =
            text_of(protocol::SESSION_LOG, protocol::log_method::recover,
                    relko::json_text(relko::JsonObject{{"header", header}}).c_str())
                .value_or("0");
        std::size_t value = 0;
        std::from_chars(count.data(), count.data() + count.size(), value);
        return value;
    }

    std::optional<std::string> earlier_log_dir() override {
        return text_of(protocol::SESSION_LOG, protocol::log_method::earlierLogDir);
    }

    void carry_over(std::string_view log, std::string_view header,
                    const std::vector<CarriedRow>& rows) override {
        relko::JsonArray list;
        list.reserve(rows.size());
        for (const CarriedRow& row : rows) {
            list.emplace_back(relko::JsonObject{{"session", row.session}, {"text", row.text}});
        }
        call(protocol::log_method::carryOver,
             relko::JsonObject{{"log", log}, {"header", header}, {"rows", std::move(list)}});
    }

  private:
    static bool has_log() {
        return relko_page_use(protocol::SESSION_LOG.data(), nullptr, nullptr, nullptr) != 0;
    }
    static void call(std::string_view method, const relko::JsonValue& argument) {
        use(protocol::SESSION_LOG, method, relko::json_text(argument).c_str());
    }
};

// The players' settings: a text kept under each player's key.
class WebPageSettings final : public PageSettingsStorage {
  public:
    std::optional<std::string> get(std::string_view player) override {
        const std::string key(player);
        return text_of(protocol::SETTINGS_STORE, protocol::settings_method::get, key.c_str());
    }
    bool put(std::string_view player, std::string_view text) override {
        // The page answers "" (nothing) when it kept the text, else why not;
        // no store on the page keeps nothing.
        const bool present =
            relko_page_use(protocol::SETTINGS_STORE.data(), nullptr, nullptr, nullptr) != 0;
        const std::optional<std::string> refused = text_of(
            protocol::SETTINGS_STORE, protocol::settings_method::put,
            relko::json_text(relko::JsonObject{{"player", player}, {"text", text}}).c_str());
        return present && !refused;
    }
};

}  // namespace

PageSettingsStorage& web_page_settings() {
    static WebPageSettings settings;
    return settings;
}

PageLogStorage& web_page_log() {
    static WebPageLog log;
    return log;
}

BrowserPage& web_page() {
    static WebPage page;
    return page;
}

// ---- Reading aloud ----
void page_speech_speak(const std::string& lines) {
    use(protocol::SPEECH, protocol::speech_method::speak, lines.c_str());
}

void page_speech_stop() {
    use(protocol::SPEECH, protocol::speech_method::stop);
}

int page_speech_status() {
    // No speech script on the page reads as unavailable, like a page that
    // has no Korean voice.
    const std::optional<std::string> state =
        text_of(protocol::SPEECH, protocol::speech_method::status);
    if (!state) {
        return 3;
    }
    return *state == "idle" ? 0 : *state == "starting" ? 1 : *state == "speaking" ? 2 : 3;
}
// ---- end of reading aloud ----

}  // namespace boramnip

#endif  // __EMSCRIPTEN__

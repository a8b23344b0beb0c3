// Every call from C++ into the hosting page's JavaScript lives here. Each
// call guards itself on the JavaScript side: a missing object, a missing
// method or a throwing page all end in the quiet default, never in an
// exception crossing into the game.
#ifdef __EMSCRIPTEN__

#include "platform/web_page_glue.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>

// clang-format off
EM_JS(int, relko_page_has_game_ui, (), {
    try {
        var ui = window.__relkoGameUi;
        return (ui !== null && ui !== undefined) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, relko_page_focus_canvas, (), {
    try {
        var ui = window.__relkoGameUi;
        if (ui && typeof ui.focusCanvas === 'function') {
            ui.focusCanvas();
        }
    } catch (e) {
    }
});

// The next action word as a malloc'ed UTF-8 string, or 0 for none.
EM_JS(char*, relko_page_consume_action, (), {
    try {
        var ui = window.__relkoGameUi;
        if (!ui || typeof ui.consumeAction !== 'function') {
            return 0;
        }
        var value = ui.consumeAction();
        if (value === null || value === undefined || value === "" || value === false) {
            return 0;
        }
        var text = String(value);
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        if (!out) {
            return 0;
        }
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, relko_page_set_state, (const char* json), {
    try {
        var ui = window.__relkoGameUi;
        if (ui && typeof ui.setState === 'function') {
            ui.setState(UTF8ToString(json));
        }
    } catch (e) {
    }
});

EM_JS(void, relko_page_set_guide, (const char* json), {
    try {
        var ui = window.__relkoGameUi;
        if (ui && typeof ui.setGuide === 'function') {
            ui.setGuide(UTF8ToString(json));
        }
    } catch (e) {
    }
});

EM_JS(void, relko_page_set_board, (const char* json), {
    try {
        var ui = window.__relkoGameUi;
        if (ui && typeof ui.setBoard === 'function') {
            ui.setBoard(UTF8ToString(json));
        }
    } catch (e) {
    }
});

// Fills out[0..7] with left, top, width, height, clientX, clientY,
// viewportWidth, viewportHeight. Returns -1 when there is no metrics
// object, else a mask of the members that hold a finite number.
EM_JS(int, relko_page_read_metrics, (double* out), {
    try {
        var m = window.__relkoCanvasMetrics;
        if (m === null || m === undefined || typeof m !== 'object') {
            return -1;
        }
        var names = ['left', 'top', 'width', 'height', 'clientX', 'clientY',
                     'viewportWidth', 'viewportHeight'];
        var mask = 0;
        for (var i = 0; i < names.length; i++) {
            var v = m[names[i]];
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
// Where the page keeps the session log in lasting storage, as a malloc'ed
// UTF-8 string, or 0 when the page set none.
EM_JS(char*, relko_page_log_dir, (), {
    try {
        var dir = Module['boramnipLogDir'];
        if (typeof dir !== 'string' || dir === "") {
            return 0;
        }
        var size = lengthBytesUTF8(dir) + 1;
        var out = _malloc(size);
        if (!out) {
            return 0;
        }
        stringToUTF8(dir, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

// Asks the page to copy the log folder to the browser's lasting storage.
EM_JS(void, relko_page_persist_logs, (), {
    try {
        var sync = Module['boramnipSyncLogs'];
        if (typeof sync === 'function') {
            sync();
        }
    } catch (e) {
    }
});

// ---- Reading aloud: web/speech.js's window.__relkoSpeech ----
EM_JS(void, relko_speech_speak, (const char* lines), {
    try {
        var speech = window.__relkoSpeech;
        if (speech && typeof speech.speak === 'function') {
            speech.speak(UTF8ToString(lines));
        }
    } catch (e) {
    }
});

EM_JS(void, relko_speech_stop, (), {
    try {
        var speech = window.__relkoSpeech;
        if (speech && typeof speech.stop === 'function') {
            speech.stop();
        }
    } catch (e) {
    }
});

// 0 idle, 1 starting, 2 speaking, 3 unavailable (also when the page has no
// speech script).
EM_JS(int, relko_speech_status, (), {
    try {
        var speech = window.__relkoSpeech;
        if (!speech || typeof speech.status !== 'function') {
            return 3;
        }
        var state = speech.status();
        return state === 'idle' ? 0 : state === 'starting' ? 1 : state === 'speaking' ? 2 : 3;
    } catch (e) {
        return 3;
    }
});
// ---- end of reading aloud ----
// clang-format on

namespace boramnip {

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

class WebPage final : public BrowserPage {
  public:
    bool has_game_ui() override { return relko_page_has_game_ui() != 0; }

    void focus_canvas() override { relko_page_focus_canvas(); }

    std::optional<std::string> consume_action() override {
        const std::unique_ptr<char, FreeDeleter> word(relko_page_consume_action());
        if (!word || word.get()[0] == '\0') {
            return std::nullopt;
        }
        return std::string(word.get());
    }

    void set_state(const std::string& json) override { relko_page_set_state(json.c_str()); }
    void set_guide(const std::string& json) override { relko_page_set_guide(json.c_str()); }
    void set_board(const std::string& json) override { relko_page_set_board(json.c_str()); }

    std::optional<CanvasMetrics> canvas_metrics() override {
        std::array<double, 8> values{};
        const int mask = relko_page_read_metrics(values.data());
        if (mask < 0) {
            return std::nullopt;
        }
        auto member = [&](int i) -> std::optional<double> {
            if ((mask & (1 << i)) == 0) {
                return std::nullopt;
            }
            return values[static_cast<std::size_t>(i)];
        };
        CanvasMetrics m;
        m.left = member(0);
        m.top = member(1);
        m.width = member(2);
        m.height = member(3);
        m.clientX = member(4);
        m.clientY = member(5);
        m.viewportWidth = member(6);
        m.viewportHeight = member(7);
        return m;
    }
};

}  // namespace

std::optional<std::string> page_log_dir() {
    const std::unique_ptr<char, FreeDeleter> dir(relko_page_log_dir());
    if (!dir || dir.get()[0] == '\0') {
        return std::nullopt;
    }
    return std::string(dir.get());
}

void persist_session_logs() {
    relko_page_persist_logs();
}

BrowserPage& web_page() {
    static WebPage page;
    return page;
}

// ---- Reading aloud ----
void page_speech_speak(const std::string& lines) {
    relko_speech_speak(lines.c_str());
}

void page_speech_stop() {
    relko_speech_stop();
}

int page_speech_status() {
    return relko_speech_status();
}
// ---- end of reading aloud ----

}  // namespace boramnip

#endif  // __EMSCRIPTEN__

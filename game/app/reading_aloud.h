// When the game reads aloud and what: the screen's words on "읽어 주기",
// silence when the player answers or the screen changes, and, with "늘 읽어
// 주기" on, each new question by itself. It only gives orders; the voice is
// the platform's, at the edge, which takes them and tells back whether a
// voice exists.
#pragma once

#include "content/language.h"
#include "content/read_aloud.h"
#include "core/play_core.h"

#include <optional>
#include <string_view>

namespace boramnip {

// What the edge hands the voice: these sentences (after stopping what was
// being read), or, with none, only stop.
struct ReadingOrder {
    Sentences sentences;
    bool stop_only() const { return sentences.empty(); }
    friend bool operator==(const ReadingOrder&, const ReadingOrder&) = default;
};

// What the screen says read aloud; empty where nothing is read.
Sentences screen_speech(const PlayView& view, const LanguageManager& lang);

class ReadingAloud {
  public:
    // "읽어 주기": the screen as it is now. False when it has nothing to read.
    bool read(const PlayView& view, const LanguageManager& lang);
    // An answer or a press taken: what was being read stops.
    void stop();
    // After every command and frame: a new screen stops the reading, or,
    // with every question read, reads the new question.
    void follow(const PlayView& view, const LanguageManager& lang);

    void set_always(bool on) { always_ = on; }
    bool always() const { return always_; }

    // The next order for the voice, once.
    std::optional<ReadingOrder> take_order();
    // What the edge found: no voice here. The button then says so, on the
    // screen where it was pressed.
    void note_unavailable(bool unavailable) { unavailable_ = unavailable; }
    std::string_view note() const;

  private:
    struct ScreenKey {
        PlayState state = PlayState::Menu;
        int level = -1;
        int question = -1;
        bool practice = false;
        bool study = false;
        const Trial* trial = nullptr;
        friend bool operator==(const ScreenKey&, const ScreenKey&) = default;
    };
    static ScreenKey key_of(const PlayView& view);

    std::optional<ReadingOrder> order_;
    std::optional<ScreenKey> screen_;
    bool always_ = false;
    bool asked_here_ = false;  // reading was asked for on this screen
    bool unavailable_ = false;
};

}  // namespace boramnip

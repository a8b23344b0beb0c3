// SDL's events turned into the game's commands, at the edge: keys (a held
// key's repeats are not new presses), presses on the screen mapped to the
// option under them (SDL's mouse twin of a touch dropped), the wheel, the
// window's new size and its close.
#pragma once

#include "core/command.h"
#include "frame/screen_buttons.h"
#include "shared/geometry.h"

#include <SDL.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace boramnip {

class InputEdge {
  public:
    // What the events act on.
    class Host {
      public:
        virtual ~Host() = default;
        // A command for the game; true when it acted.
        virtual bool apply(const Command& command) = 0;
        // The window's size changed: the frame is laid out for it before
        // the next event is read.
        virtual void window_resized() = 0;
        // The options' places on the frame, for a press to find its option.
        virtual const std::vector<relko::Rect>& options() const = 0;
        // The buttons the last frame showed, each with the command a press
        // on it gives.
        virtual const std::vector<SceneButton>& buttons() const = 0;
        // The command of the screen's button ("다음", "도움", "읽어 주기")
        // at that point of the frame, if one is there.
        virtual std::optional<Command> button_at(int x, int y) const = 0;
        // Where a press lands on the frame.
        virtual std::optional<std::pair<int, int>> press_point(const SDL_Event& event) const = 0;
        // A press came from a finger (true) or the mouse (false).
        virtual void pointer_used(bool touch) = 0;
        // A name is being typed: the keys write text, Space among them.
        virtual bool takes_text() const = 0;
        // The input method's finished text, and what it is still composing.
        virtual void text_typed(std::string_view text) = 0;
        virtual void text_composing(std::string_view text) = 0;
    };

    explicit InputEdge(Host& host) : host_(host) {}

    // What one look at the event queue found.
    struct Polled {
        bool keep_going = true;    // false after a close request
        bool may_repaint = false;  // input or a window change that may cost the picture
    };
    // Every pending event, in order.
    Polled handle_events();

    // The browser build's page has its own records view (its "기록" button):
    // R opens none there.
    void set_page_build(bool on) { page_build_ = on; }

  private:
    void key_pressed(SDL_Keycode key);
    void pressed(int x, int y);

    Host& host_;
    bool page_build_ = false;
};

}  // namespace boramnip

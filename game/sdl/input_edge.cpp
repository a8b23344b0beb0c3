/*
 * Drains SDL's event queue and turns each event that counts into a Command or a call on the Host,
 * which holds the game's state. Along the way it notes whether the next frame must repaint. Keys
 * go through key_pressed, which reads them one way while a name is typed and another way
 * otherwise. Mouse and finger presses are first mapped to a point on the frame, then pressed looks
 * for what lies under it. The only state kept here is the page build flag, so what an event means
 * depends on what the Host answers at that moment.
 */
#include "sdl/input_edge.h"

#include "shared/keyboard_nav.h"

namespace boramnip {

namespace {

// Events after which the next frame repaints whatever its canvas: input the
// game acts on, and the window being shown, uncovered, resized or restored,
// which may have cost it its contents.
bool may_change_picture(const SDL_Event& event) {
    // Mouse motion, key releases and other events not listed ask for no repaint, so moving the
    // mouse over a still question costs no drawing.
    switch (event.type) {
        case SDL_KEYDOWN:
            // handle_events ignores repeats as well, so a held key changes nothing that would need
            // a new frame.
            return event.key.repeat == 0;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return true;
        case SDL_QUIT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_WINDOWEVENT:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Events are taken in queue order, and the Host is asked afresh for each one, so a command that
// starts or ends name typing already governs the next event. A close request returns at once and
// leaves later events unread.
InputEdge::Polled InputEdge::handle_events() {
    Polled polled;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Once set, the flag stays set for the whole call: one event that counts among many that
        // don't is enough.
        if (may_change_picture(event)) {
            polled.may_repaint = true;
        }
        switch (event.type) {
            case SDL_QUIT:
                host_.apply(Command::quit());
                polled.keep_going = false;
                return polled;
            case SDL_KEYDOWN:
                // A held key repeats; only the first press counts, or a held
                // Space would answer each new question the moment it shows.
                if (event.key.repeat == 0) {
                    key_pressed(event.key.keysym.sym);
                }
                break;
            case SDL_TEXTINPUT:
                // Text that arrives while no name is being typed is dropped; the same key press
                // has already come as SDL_KEYDOWN and acted there.
                if (host_.takes_text()) {
                    host_.text_typed(event.text.text);
                }
                break;
            case SDL_TEXTEDITING:
                if (host_.takes_text()) {
                    host_.text_composing(event.edit.text);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL doubles every touch as a mouse press; the finger event
                // already acted on it.
                if (event.button.button == SDL_BUTTON_LEFT &&
                    event.button.which != SDL_TOUCH_MOUSEID) {
                    // The Host learns which pointer is in use before the point is looked up, so it
                    // is told even when the press lands nowhere on the frame.
                    host_.pointer_used(false);
                    if (const auto pos = host_.press_point(event)) {
                        pressed(pos->first, pos->second);
                    }
                }
                break;
            case SDL_FINGERDOWN:
                if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                    host_.pointer_used(true);
                    if (const auto pos = host_.press_point(event)) {
                        pressed(pos->first, pos->second);
                    }
                }
                break;
            case SDL_WINDOWEVENT:
                // Other window events, such as being uncovered, only ask for the repaint noted
                // above.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    host_.window_resized();
                }
                break;
            case SDL_MOUSEWHEEL:
                // A flipped wheel reports its steps with the opposite sign; turning it back gives
                // one meaning to scroll: a flipped y of -2 is passed on as 2.
                host_.apply(Command::scroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                                ? -event.wheel.y
                                                : event.wheel.y));
                break;
            default:
                break;
        }
    }
    return polled;
}

void InputEdge::key_pressed(SDL_Keycode key) {
    // This branch always returns, so a letter typed into a name, such as r or h, never sets off
    // its shortcut below.
    if (host_.takes_text()) {
        // Letters, digits and Space arrive as text; only these keys act.
        switch (key) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                host_.apply(Command::confirm());
                break;
            case SDLK_BACKSPACE:
                host_.apply(Command::erase());
                break;
            case SDLK_ESCAPE:
                host_.apply(Command::back());
                break;
            case SDLK_TAB:
                host_.apply(Command::focus(relko::FocusMove::Right));
                break;
            default:
                break;
        }
        return;
    }
    // Focus keys are tried first: a key that focus_move_of claims never reaches the shortcuts.
    if (const auto move = relko::focus_move_of(key)) {
        host_.apply(Command::focus(*move));
        return;
    }
    switch (key) {
        case SDLK_i:
            host_.apply(Command::open_guide());
            break;
        case SDLK_r:
            if (!page_build_) {
                host_.apply(Command::open_records());
            }
            break;
        case SDLK_p:
            host_.apply(Command::players());
            break;
        case SDLK_ESCAPE:
            host_.apply(Command::back());
            break;
        case SDLK_h:
            host_.apply(Command::help());
            break;
        case SDLK_s:
            host_.apply(Command::read_aloud());
            break;
        case SDLK_a:
            // "늘 읽어 주기" on the menu, where its button says which.
            host_.apply(Command::always_read());
            break;
        case SDLK_SPACE:
        case SDLK_RETURN:
            host_.apply(Command::confirm());
            break;
        default:
            break;
    }
}

// Looks through the Host's buttons first, then button_at, then the options; the first hit wins and
// ends the search, so one press gives exactly one command.
void InputEdge::pressed(int x, int y) {
    for (const SceneButton& button : host_.buttons()) {
        if (button.rect.contains(x, y)) {
            host_.apply(button.command);
            return;
        }
    }
    if (const auto command = host_.button_at(x, y)) {
        host_.apply(*command);
        return;
    }
    const auto& options = host_.options();
    // The option's index counts from 0, so the third option gives press(2). A press that hits
    // nothing is still sent, as press(-1).
    int hit = -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (options[i].contains(x, y)) {
            hit = i;
            break;
        }
    }
    host_.apply(Command::press(hit));
}

}  // namespace boramnip

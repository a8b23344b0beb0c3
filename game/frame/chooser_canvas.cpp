/*
 * Lists the canvas items of the player screens from a finished PlayersScene, deciding nothing
 * about the game itself. A scene with a field is painted as the name field, with its message
 * between field and buttons; one without is painted as a titled page of buttons. Items are painted
 * in the order they are listed, so each panel goes out before the text on it.
 */
#include "frame/chooser_canvas.h"

#include "frame/scene.h"
#include "frame/text_placement.h"

namespace boramnip {

using relko::Rect;

namespace {

constexpr int kButtonRadius = 18;
constexpr int kButtonBorder = 3;
constexpr int kCaretWidth = 4;

void add_buttons(CanvasWriter& out, const ScreenParts& parts, const PlayersScene& scene) {
    for (const ChooserButton& button : scene.buttons) {
        out.panel(button.rect, button.fill, COLORS.PANEL_BORDER, kButtonRadius, kButtonBorder);
        add_button_label(out, parts.measures, parts.room, button.label, parts.layout.fonts.medium,
                         COLORS.BLACK, button.rect);
    }
    // The frame is listed after all the buttons so that no later panel covers it. A focus of -1,
    // or one past the last button, draws no frame.
    if (scene.focus >= 0 && scene.focus < static_cast<int>(scene.buttons.size())) {
        out.focus(scene.buttons[static_cast<std::size_t>(scene.focus)].rect, COLORS.ACCENT);
    }
}

// What is typed, then what the input method still composes (underlined),
// then the caret, from the field's left edge.
void add_field(CanvasWriter& out, const ScreenParts& parts, const PlayersScene& scene,
               const Rect& field) {
    const int size = parts.layout.fonts.medium;
    out.panel(field, COLORS.WHITE, COLORS.HEADER, kButtonRadius, kButtonBorder);
    const int height = parts.measures.text_height(size);
    // Centres the text box in the field: a field 80 high with text 40 high starts the text 20
    // below the field's top.
    const int y = field.y + (field.h - height) / 2;
    int x = field.x + 28;
    if (!scene.typed.empty()) {
        out.line(scene.typed, size, COLORS.BLACK, x, y, true);
        // x moves on by the measured width, so the composing text, and after it the caret, begin
        // where the typed text ends.
        x += parts.measures.text_width(scene.typed, size);
    }
    if (!scene.composing.empty()) {
        const int width = parts.measures.text_width(scene.composing, size);
        out.line(scene.composing, size, COLORS.DARK_GRAY, x, y, true);
        // The underline is listed after both texts because a line marked as lying on the panel may
        // have only other texts between itself and that panel.
        out.fill({x, y + height, width, 3}, COLORS.DARK_GRAY);
        x += width;
    }
    // With nothing typed or composing, the caret still shows, 30 from the field's left edge.
    out.fill({x + 2, y, kCaretWidth, height}, COLORS.BLACK);
}

}  // namespace

void add_players_screen(CanvasWriter& out, const ScreenParts& parts, const PlayersScene& scene) {
    const Layout& layout = parts.layout;
    const int W = layout.screen.width;
    const FontSizes fonts = layout.fonts;
    if (scene.field) {
        const Rect& field = *scene.field;
        centred(out, parts, scene.title, fonts.large, COLORS.BLACK, W / 2, field.y - fonts.large);
        add_field(out, parts, scene, field);
        if (!scene.message.empty()) {
            const int top = field.y + field.h + 16;
            // The message gets the room from 16 below the field to 8 above the first button. A
            // field ending at 300 and a button at 420 give a top of 316 and a height of 96;
            // without buttons the height is 192.
            const int bottom = scene.buttons.empty() ? top + 200 : scene.buttons.front().rect.y;
            add_text_block(out, parts.measures, parts.room, scene.message, fonts.small,
                           COLORS.BLACK, {field.x, top, field.w, bottom - top - 8});
        }
        add_buttons(out, parts, scene);
        return;
    }
    const int title_y = layout.upright() ? 130 : 72;
    centred(out, parts, scene.title, fonts.large, COLORS.BLACK, W / 2, title_y);
    if (!scene.page_line.empty()) {
        // The line is placed by its top-left corner, so its width is taken off to end it 60 before
        // the screen's right edge: on a screen 1280 wide, a text of 80 starts at 1140. Half its
        // height is taken off for the same reason.
        const int width = parts.measures.text_width(scene.page_line, fonts.small);
        out.line(scene.page_line, fonts.small, COLORS.DARK_GRAY, W - 60 - width,
                 title_y - parts.measures.text_height(fonts.small) / 2);
    }
    if (!scene.message.empty()) {
        centred(out, parts, scene.message, fonts.small, COLORS.BLACK, W / 2, title_y + fonts.large);
    }
    add_buttons(out, parts, scene);
}

void add_menu_greeting(CanvasWriter& out, const ScreenParts& parts, const std::string& greeting,
                       int y) {
    centred(out, parts, greeting, parts.layout.fonts.medium, COLORS.BLACK,
            parts.layout.screen.width / 2, y);
}

}  // namespace boramnip

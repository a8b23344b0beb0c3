#include "frame/screen_buttons.h"

#include "core/menu_choices.h"
#include "core/records_choices.h"
#include "frame/chooser_scene.h"
#include "frame/scene.h"
#include "frame/text_placement.h"
#include "records/records_texts.h"

#include <algorithm>

namespace boramnip {

using relko::Rect;

namespace {

constexpr int kButtonRadius = 22;
constexpr int kButtonBorder = 4;

// The primary colour of the page's buttons: white on it 6.4:1.
constexpr relko::Color kPrimary{47, 107, 58};

// The landscape menu's choices under its main button.
constexpr int kMenuChoiceWidth = 420;

struct ButtonSizes {
    int main_w, main_h, w, h, gap;
};

ButtonSizes sizes_for(const Layout& layout) {
    if (layout.upright()) {
        return {700, 150, 700, 120, 30};
    }
    // A level's end has up to three in a row: each wide enough for
    // "이 단계 다시 하기" on one line.
    if (layout.short_wide()) {
        return {480, 100, 364, 84, 24};
    }
    return {560, 120, 400, 96, 40};
}

// Buttons of one size in a row centred on (centre_x, y), or when upright
// one under the other from y down.
void place_row(std::vector<SceneButton>& buttons, std::size_t first, const Layout& layout,
               int centre_x, int y) {
    const ButtonSizes s = sizes_for(layout);
    const int count = static_cast<int>(buttons.size() - first);
    if (layout.upright()) {
        for (int i = 0; i < count; ++i) {
            buttons[first + i].rect = Rect{centre_x - s.w / 2, y + i * (s.h + s.gap), s.w, s.h};
        }
        return;
    }
    const int total = count * s.w + (count - 1) * s.gap;
    for (int i = 0; i < count; ++i) {
        buttons[first + i].rect =
            Rect{centre_x - total / 2 + i * (s.w + s.gap), y - s.h / 2, s.w, s.h};
    }
}

// A line of medium type, about: the menu's places are set before the texts
// are measured.
int medium_line(const Layout& layout) {
    return layout.fonts.medium * 3 / 2;
}

// The menu's main button, then the others in rows under it, in the band
// between the greeting's line and the keys' hints: as many in a row as fit
// the band, the band's top when the usual place would not leave room.
void place_menu(std::vector<SceneButton>& buttons, const Layout& layout) {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    ButtonSizes s = sizes_for(layout);
    if (layout.short_wide()) {
        // Three in a row across the stage, all in the band over the hints.
        s = {480, 90, 340, 76, 16};
    } else if (!layout.upright()) {
        // "늘 읽어 주기: 꺼짐", the longest words, on one line.
        s.w = kMenuChoiceWidth;
    }
    const int band_top = menu_text_places(layout).greeting_y + medium_line(layout) / 2 + 16;
    const int band_bottom = H - (layout.upright() ? 190 : layout.short_wide() ? 64 : 140);
    const int others = static_cast<int>(buttons.size()) - 1;
    const int widest_row = std::max(1, (W - 80 + s.gap) / (s.w + s.gap));
    int per_row = layout.upright() ? 1 : widest_row;
    const auto block_of = [&](int in_row) {
        const int rows = (others + in_row - 1) / in_row;
        return s.main_h + rows * (s.h + s.gap);
    };
    if (layout.upright() && block_of(1) > band_bottom - band_top) {
        // Two in a row, each half the main button's width.
        per_row = 2;
        s.w = (s.main_w - s.gap) / 2;
    }
    const int rows = (others + per_row - 1) / per_row;
    if (rows > 0 && block_of(per_row) > band_bottom - band_top) {
        // Still too tall: the rows a little lower, never below a large
        // touch target, so that none reaches the keys' hints.
        s.h = std::max(84, (band_bottom - band_top - s.main_h) / rows - s.gap);
    }
    const int block = block_of(per_row);
    const int usual_top = (layout.upright() ? H / 2 : H * 47 / 100) - s.main_h / 2;
    const int top = std::max(band_top, std::min(usual_top, band_bottom - block));
    buttons[0].rect = Rect{W / 2 - s.main_w / 2, top, s.main_w, s.main_h};
    for (int i = 0; i < others; ++i) {
        const int row = i / per_row;
        const int in_this_row = std::min(per_row, others - row * per_row);
        const int column = i % per_row;
        // Upright, a button alone in its row takes the row's whole width
        // (the switch's words on one line).
        const int w = layout.upright() && in_this_row == 1 ? s.main_w : s.w;
        const int row_width = in_this_row * w + (in_this_row - 1) * s.gap;
        buttons[static_cast<std::size_t>(1 + i)].rect =
            Rect{W / 2 - row_width / 2 + column * (w + s.gap),
                 top + s.main_h + s.gap + row * (s.h + s.gap), w, s.h};
    }
}

void add(std::vector<SceneButton>& buttons, std::string_view label, Command command,
         bool primary = false) {
    buttons.push_back({Rect{}, std::string(label), command, primary});
}

// The table of every player's buttons in one row across its band, each as
// large as a level end's.
void place_table_buttons(std::vector<SceneButton>& buttons, const Layout& layout) {
    const relko::Rect band = everyone_places(layout).button_band;
    const int count = static_cast<int>(buttons.size());
    const int gap = layout.upright() ? 20 : sizes_for(layout).gap;
    const int w = std::min(layout.upright() ? 260 : 360, (band.w - (count - 1) * gap) / count);
    const int total = count * w + (count - 1) * gap;
    for (int i = 0; i < count; ++i) {
        buttons[static_cast<std::size_t>(i)].rect =
            Rect{band.centerx() - total / 2 + i * (w + gap), band.y, w, band.h};
    }
}

}  // namespace

std::string records_choice_label(RecordsChoice choice) {
    switch (choice) {
        case RecordsChoice::Everyone:
            return std::string(PLAYER_TEXTS.show_everyone);
        case RecordsChoice::PreviousPage:
            return std::string(PLAYER_TEXTS.previous_page);
        case RecordsChoice::NextPage:
            return std::string(PLAYER_TEXTS.next_page);
        case RecordsChoice::Back:
            break;
    }
    return std::string(records_text::EVERYONE_BACK);
}

MenuTextPlaces menu_text_places(const Layout& layout) {
    const int H = layout.screen.height;
    const int line = medium_line(layout);
    if (layout.upright()) {
        // The subtitle wraps into two lines.
        return {H / 4, H / 4 + 70, H / 4 + 70 + 2 * line + 8 + line / 2};
    }
    if (layout.short_wide()) {
        return {56, 122, 122 + line};
    }
    return {120, 200, 200 + line + 10};
}

std::string menu_choice_label(MenuChoice choice, const PlayView& view, const LanguageManager& lang,
                              bool reads_every_question) {
    switch (choice) {
        case MenuChoice::AlwaysRead:
            return std::string(
                lang.text(reads_every_question ? "always_read_on" : "always_read_off"));
        case MenuChoice::Start:
            return std::string(SCREEN_BUTTONS.start);
        case MenuChoice::Guide:
            return std::string(lang.text("guide_title"));
        case MenuChoice::Records:
            return std::string(SCREEN_BUTTONS.records);
        default:
            return player_choice_label(choice, view);
    }
}

void write_buttons(const PlayView& view, const Layout& layout, const LanguageManager& lang,
                   bool reads_every_question, std::vector<SceneButton>& buttons) {
    buttons.clear();
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    switch (view.state) {
        case PlayState::Menu: {
            const std::vector<MenuChoice> choices = menu_choices(view);
            for (const MenuChoice choice : choices) {
                add(buttons, menu_choice_label(choice, view, lang, reads_every_question),
                    command_of(choice), buttons.empty());
            }
            place_menu(buttons, layout);
            break;
        }
        case PlayState::Records: {
            const std::vector<RecordsChoice> choices = records_choices(view);
            for (const RecordsChoice choice : choices) {
                add(buttons, records_choice_label(choice), command_of(choice),
                    choice == RecordsChoice::Everyone || choice == RecordsChoice::Back);
            }
            if (!view.records_everyone && !buttons.empty()) {
                buttons[0].rect = everyone_button_rect(layout);
            } else if (!buttons.empty()) {
                place_table_buttons(buttons, layout);
            }
            break;
        }
        case PlayState::GameComplete:
            add(buttons, PAGE_DIALOGS.menu_button, Command::menu(), true);
            place_row(buttons, 0, layout, W / 2,
                      layout.upright() ? H / 2 + 200 : H / 2 + (layout.short_wide() ? 170 : 200));
            break;
        default:
            break;
    }
}

int focused_button(const PlayView& view, const std::vector<SceneButton>& buttons) {
    if (buttons.empty()) {
        return -1;
    }
    switch (view.state) {
        case PlayState::Menu:
            return std::clamp(view.focus, 0, static_cast<int>(buttons.size()) - 1);
        case PlayState::GameComplete:
            return 0;
        case PlayState::Records:
            return std::clamp(view.focus, 0, static_cast<int>(buttons.size()) - 1);
        default:
            return -1;
    }
}

void add_buttons(CanvasWriter& out, SceneMeasures& measures, std::vector<std::string>& room,
                 const Layout& layout, const std::vector<SceneButton>& buttons, int focus) {
    for (const SceneButton& button : buttons) {
        const relko::Color fill = button.primary ? kPrimary : COLORS.WHITE;
        out.panel(button.rect, fill, kPrimary, kButtonRadius, kButtonBorder);
        // The menu's start, alone in its row, a little larger.
        const int size = button.primary && button.rect.w > sizes_for(layout).w
                             ? layout.fonts.medium + 6
                             : layout.fonts.medium;
        add_button_label(out, measures, room, button.label, size,
                         button.primary ? COLORS.WHITE : kPrimary, button.rect);
    }
    if (focus >= 0 && focus < static_cast<int>(buttons.size())) {
        out.focus(buttons[static_cast<std::size_t>(focus)].rect.inflated(8, 8), COLORS.BLACK);
    }
}

}  // namespace boramnip

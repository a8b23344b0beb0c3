#include "frame/screen_canvas.h"

#include "core/records_choices.h"
#include "frame/path_wrap.h"
#include "frame/scene.h"
#include "frame/text_placement.h"
#include "records/records_texts.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace boramnip {

using relko::Color;
using relko::floor_div;
using relko::Rect;

namespace {

// The panels' look: the header bar, the board, the options, the toast.
constexpr int kBarRadius = 18;
constexpr int kBoardRadius = 24;
constexpr int kOptionRadius = 18;
constexpr int kOptionBorder = 3;
constexpr int kToastRadius = 14;
constexpr int kToastBorder = 3;
// An option marked while the count shows: the right one in a light green
// with a strong green edge, the player's own calmly in grey (never red).
struct OptionLook {
    Color fill;
    Color border;
    int width;
};
constexpr Color kRightFill{226, 243, 231};
constexpr Color kChosenFill{236, 238, 242};
constexpr Color kPrimaryFill{232, 242, 226};
OptionLook option_look(OptionMark mark) {
    switch (mark) {
        case OptionMark::Right:
            return {kRightFill, COLORS.SUCCESS, 7};
        case OptionMark::Chosen:
            return {kChosenFill, COLORS.DARK_GRAY, 4};
        case OptionMark::None:
            break;
    }
    return {COLORS.WHITE, COLORS.PANEL_BORDER, kOptionBorder};
}
// A notice's panel and the lines of a path on it.
constexpr int kNoticePadding = 18;
constexpr int kPathLineGap = 6;

// A line whose box ends at `right`.
void right_aligned(CanvasWriter& out, const ScreenParts& parts, std::string_view text, int size,
                   Color color, int right, int y, bool on_panel) {
    out.line(text, size, color, right - parts.measures.text_width(text, size), y, on_panel);
}

// A text wrapped into the box (text_placement.h).
void block(CanvasWriter& out, const ScreenParts& parts, const Rect& rect, std::string_view text,
           int size, Color color, int line_gap = 8, TextAlign align = TextAlign::Centre,
           bool on_panel = false) {
    add_text_block(out, parts.measures, parts.room, text, size, color, rect, line_gap, align,
                   on_panel);
}

int line_skip(const ScreenParts& parts, int size) {
    return parts.measures.line_skip(size);
}

std::vector<std::string> path_lines(const ScreenParts& parts, const Lines& lines, int size,
                                    int width) {
    const auto width_of = [&](std::string_view text) {
        return parts.measures.text_width(text, size);
    };
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        for (std::string& part : wrap_with_paths(line, width, width_of)) {
            out.push_back(std::move(part));
        }
    }
    return out;
}

// Each line wrapped to the box's width, centred in it one under the other
// from the box's top.
void add_path_lines(CanvasWriter& out, const ScreenParts& parts, const Lines& lines, int size,
                    Color color, const Rect& box) {
    int y = box.y;
    for (const std::string& line : path_lines(parts, lines, size, box.w)) {
        out.line(line, size, color,
                 box.centerx() - floor_div(parts.measures.text_width(line, size), 2), y);
        y += line_skip(parts, size) + kPathLineGap;
    }
}

void add_header(CanvasWriter& out, const ScreenParts& parts, const Header& header) {
    const Layout& layout = parts.layout;
    const int small = layout.fonts.small;
    const int W = layout.screen.width;
    const Rect bar = layout.top_bar();
    out.panel(bar, COLORS.WHITE, COLORS.PANEL_BORDER, kBarRadius, 2);
    const bool center = header.center && !header.center->empty();
    if (layout.upright()) {
        // Two rows: the numbers (level and question left, score right), then
        // the instruction across the whole bar.
        const int step = line_skip(parts, small);
        int y = bar.y + 12;
        for (const auto& line : header.left) {
            out.line(line, small, COLORS.BLACK, 44, y, true);
            y += step;
        }
        if (header.right) {
            y = bar.y + 12;
            for (const auto& line : *header.right) {
                right_aligned(out, parts, line, small, COLORS.BLACK, W - 44, y, true);
                y += step;
            }
        }
        if (center) {
            const int line_y = bar.y + 12 + 2 * step;
            const Rect box{bar.x + 16, line_y, bar.w - 32, bar.bottom() - 8 - line_y};
            // The row holds one line: a longer instruction ("이 금액이 되는 돈을
            // 골라 주세요.") takes a smaller size, down to the small one,
            // rather than a second line the bar would cut.
            int size = layout.fonts.medium;
            while (size > small && parts.measures.text_width(*header.center, size) > box.w - 16) {
                size -= 2;
            }
            block(out, parts, box, *header.center, size, COLORS.HEADER, 8, TextAlign::Centre, true);
        }
        return;
    }
    const int text_h = parts.measures.text_height(small);
    if (layout.short_wide()) {
        // One slim row: the numbers one after the other on the left, the
        // instruction in the middle, the score on the right.
        const int y = bar.centery() - floor_div(text_h, 2);
        int x = bar.x + 24;
        for (const auto& line : header.left) {
            out.line(line, small, COLORS.BLACK, x, y, true);
            x += parts.measures.text_width(line, small) + 28;
        }
        if (center) {
            centred(out, parts, *header.center, small, COLORS.HEADER, W / 2, bar.centery(), true);
        }
        if (header.right) {
            for (const auto& line : *header.right) {
                right_aligned(out, parts, line, small, COLORS.BLACK, bar.right() - 24, y, true);
            }
        }
        return;
    }
    // The lines a line skip apart, the block centred in the bar: lines
    // 30 apart at this type size would touch.
    const auto first_y = [&](std::size_t count) {
        const int block =
            static_cast<int>(count) * line_skip(parts, small) - (line_skip(parts, small) - text_h);
        return bar.y + floor_div(bar.h - block, 2);
    };
    int y = first_y(header.left.size());
    for (const auto& line : header.left) {
        out.line(line, small, COLORS.BLACK, 40, y, true);
        y += line_skip(parts, small);
    }
    if (center) {
        centred(out, parts, *header.center, layout.fonts.medium, COLORS.HEADER, W / 2,
                bar.centery(), true);
    }
    if (header.right) {
        y = first_y(header.right->size());
        for (const auto& line : *header.right) {
            right_aligned(out, parts, line, small, COLORS.BLACK, W - 40, y, true);
            y += line_skip(parts, small);
        }
    }
}

// The end screens' texts, relative to the screen's centre line.
struct EndScreenPlaces {
    std::uint8_t veil_alpha;
    std::string_view title_key;
    int title_dy;
    int first_line_dy;
    int hint_dy;
};

constexpr EndScreenPlaces kLevelComplete{215, "complete", -80, -20, 90};
constexpr EndScreenPlaces kGameComplete{225, "all_complete", -70, -10, 95};

}  // namespace

void centred(CanvasWriter& out, const ScreenParts& parts, std::string_view text, int size,
             Color color, int centre_x, int centre_y, bool on_panel) {
    const Rect box = Rect::centered_at(centre_x, centre_y, parts.measures.text_width(text, size),
                                       parts.measures.text_height(size));
    out.line(text, size, color, box.x, box.y, on_panel);
}

void add_menu(CanvasWriter& out, const ScreenParts& parts, const Lines& saved_elsewhere,
              const std::string& farewell) {
    const Layout& layout = parts.layout;
    const FontSizes fonts = layout.fonts;
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const LanguageManager& lang = parts.texts;
    // The title, its subtitle once, the buttons (screen_buttons) in the
    // middle, and the keys' hints at the foot. After a level was left the
    // kind line on today stands in the subtitle's place, as calm as it.
    const MenuTextPlaces places = menu_text_places(layout);
    const std::string_view subtitle = farewell.empty() ? GAME_SUBTITLE : farewell;
    const Color subtitle_color = COLORS.DARK_GRAY;
    if (layout.upright()) {
        // Each text wrapped into the stage's width.
        const int inner = W - 80;
        centred(out, parts, GAME_TITLE, fonts.large, COLORS.BLACK, W / 2, places.title_y);
        block(out, parts,
              Rect{40, places.subtitle_y, inner, 2 * line_skip(parts, fonts.medium) + 8}, subtitle,
              fonts.medium, subtitle_color);
        centred(out, parts, lang.text("press_i"), fonts.small, COLORS.DARK_GRAY, W / 2, H - 130);
        centred(out, parts, records_text::MENU_HINT, fonts.small, COLORS.DARK_GRAY, W / 2, H - 70);
    } else if (layout.short_wide()) {
        centred(out, parts, GAME_TITLE, fonts.large, COLORS.BLACK, W / 2, places.title_y);
        centred(out, parts, subtitle, fonts.medium, subtitle_color, W / 2, places.subtitle_y);
        centred(out, parts, lang.text("press_i"), fonts.small, COLORS.DARK_GRAY, W / 2 - 160,
                H - 36);
        centred(out, parts, records_text::MENU_HINT, fonts.small, COLORS.DARK_GRAY, W / 2 + 160,
                H - 36);
    } else {
        centred(out, parts, GAME_TITLE, fonts.large, COLORS.BLACK, W / 2, places.title_y);
        centred(out, parts, subtitle, fonts.medium, subtitle_color, W / 2, places.subtitle_y);
        centred(out, parts, lang.text("press_i"), fonts.small, COLORS.DARK_GRAY, W / 2, H - 95);
        centred(out, parts, records_text::MENU_HINT, fonts.small, COLORS.DARK_GRAY, W / 2, H - 50);
    }
    if (!saved_elsewhere.empty()) {
        // Under the buttons, above the hints.
        add_notice(out, parts, saved_elsewhere, W - 160, W / 2,
                   layout.upright()      ? H - 330
                   : layout.short_wide() ? H / 2
                                         : H - 180);
    }
}

void add_board_screen(CanvasWriter& out, const ScreenParts& parts, const BoardScene& board,
                      bool texts) {
    if (texts) {
        add_header(out, parts, board.header);
    }
    out.panel(board.board, COLORS.WHITE, COLORS.PANEL_BORDER, kBoardRadius, 2);
    for (const BoardItem& item : board.items) {
        if (const auto* picture = std::get_if<PicturePlace>(&item)) {
            out.picture(picture->name, picture->fit, picture->rect);
        } else if (const auto* panel = std::get_if<PanelPlace>(&item)) {
            out.panel(panel->rect, panel->fill, panel->border_color, panel->radius, panel->border);
        } else if (const auto* text = std::get_if<TextBox>(&item); text != nullptr && texts) {
            block(out, parts, text->rect, text->text, text->size, COLORS.BLACK);
        }
    }
    for (const OptionPlace& option : board.options) {
        if (option.framed) {
            out.panel(option.rect, COLORS.WHITE, COLORS.PANEL_BORDER, kOptionRadius, kOptionBorder);
            if (option.picture) {
                out.picture(option.picture->name, option.picture->fit, option.picture->rect);
            }
            continue;
        }
        const OptionLook look = option_look(option.mark);
        out.panel(option.rect, look.fill, look.border, kOptionRadius, look.width);
        for (const PicturePlace& piece : option.pieces) {
            out.picture(piece.name, piece.fit, piece.rect);
        }
        if (texts) {
            // Words placed in a place of their own (over the pieces' pictures,
            // under a tag) have it as high as their lines: its margins are
            // outside it.
            add_button_label(out, parts.measures, parts.room, option.text,
                             option.label_size > 0 ? option.label_size : parts.layout.fonts.medium,
                             COLORS.BLACK,
                             option.label_rect == option.rect
                                 ? option.rect
                                 : option.label_rect.inflated(0, kButtonVerticalMargins));
        }
    }
    if (board.focus >= 0) {
        out.focus(board.options[static_cast<std::size_t>(board.focus)].rect, COLORS.ACCENT);
    }
    // The tags over the options' top edges, after every option and the
    // focus frame, so that nothing is painted over them.
    for (const OptionPlace& option : board.options) {
        if (option.tag.empty()) {
            continue;
        }
        const OptionLook look = option_look(option.mark);
        out.panel(option.tag_rect, option.mark == OptionMark::None ? COLORS.WHITE : look.fill,
                  look.border, option.tag_rect.h / 2, 2);
        if (texts) {
            add_button_label(out, parts.measures, parts.room, option.tag, parts.layout.fonts.small,
                             COLORS.BLACK, option.tag_rect);
        }
    }
    for (const ButtonPlace& button : board.buttons) {
        out.panel(button.rect, button.primary ? kPrimaryFill : COLORS.WHITE,
                  button.primary ? COLORS.HEADER : COLORS.PANEL_BORDER, kOptionRadius,
                  button.primary ? 5 : kOptionBorder);
        if (texts) {
            add_button_label(out, parts.measures, parts.room, button.text,
                             parts.layout.fonts.medium, COLORS.BLACK, button.rect);
        }
    }
}

void add_toast(CanvasWriter& out, const ScreenParts& parts, const std::string& toast,
               bool correct) {
    const Layout& layout = parts.layout;
    const int medium = layout.fonts.medium;
    const Color color = correct ? COLORS.SUCCESS : COLORS.ERROR;
    // Over the header, wrapped to its width: never over an option or the
    // money.
    const Rect band = layout.toast_band();
    out.panel(band, COLORS.WHITE, color, kToastRadius, kToastBorder);
    if (layout.upright()) {
        block(out, parts, band.inflated(-40, -20), toast, medium, color, 8, TextAlign::Centre,
              true);
        return;
    }
    centred(out, parts, toast, medium, color, band.centerx(), band.centery(), true);
}

void add_end_screen(CanvasWriter& out, const ScreenParts& parts, EndScreen which,
                    const Lines& summary, bool hint_shown) {
    const EndScreenPlaces& places =
        which == EndScreen::LevelComplete ? kLevelComplete : kGameComplete;
    const Layout& layout = parts.layout;
    const FontSizes fonts = layout.fonts;
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    out.veil(places.veil_alpha);
    // The upright stage's larger type needs the lines further apart.
    const int spread = layout.upright() ? 2 : 1;
    centred(out, parts, parts.texts.text(places.title_key), fonts.large, COLORS.SUCCESS, W / 2,
            H / 2 + spread * places.title_dy);
    int y = H / 2 + spread * places.first_line_dy;
    for (const auto& line : summary) {
        centred(out, parts, line, fonts.medium, COLORS.BLACK, W / 2, y);
        y += layout.upright() ? line_skip(parts, fonts.medium) : 42;
    }
    if (!hint_shown) {
        return;
    }
    const std::string_view hint = which == EndScreen::LevelComplete ? SCREEN_BUTTONS.level_end_hint
                                                                    : SCREEN_BUTTONS.game_end_hint;
    if (layout.upright()) {
        // The hint is wider than the stage at this size: wrapped below the score.
        const int small_skip = line_skip(parts, fonts.small);
        block(out, parts, Rect{40, y + small_skip, W - 80, 2 * small_skip + 8}, hint, fonts.small,
              COLORS.DARK_GRAY);
        return;
    }
    centred(out, parts, hint, fonts.small, COLORS.DARK_GRAY, W / 2, H / 2 + places.hint_dy);
}

void add_level_choices(CanvasWriter& out, const ScreenParts& parts, const std::string& sentence,
                       const std::vector<ButtonPlace>& choices, int focus) {
    if (choices.empty()) {
        return;
    }
    const Layout& layout = parts.layout;
    const int W = layout.screen.width;
    const int top = choices.front().rect.y;
    const int size = layout.upright() ? layout.fonts.medium : layout.fonts.small;
    if (layout.upright()) {
        // Between the score and the choices, wrapped into as many lines as
        // it needs.
        const int from = layout.screen.height / 2 + line_skip(parts, layout.fonts.medium);
        block(out, parts, Rect{40, from, W - 80, top - 16 - from}, sentence, size, COLORS.BLACK);
    } else {
        const int room = 2 * line_skip(parts, size) + 8;
        block(out, parts, Rect{40, top - room - 16, W - 80, room}, sentence, size, COLORS.BLACK);
    }
    for (const ButtonPlace& choice : choices) {
        out.panel(choice.rect, choice.primary ? kPrimaryFill : COLORS.WHITE,
                  choice.primary ? COLORS.HEADER : COLORS.PANEL_BORDER, kOptionRadius,
                  choice.primary ? 5 : kOptionBorder);
        add_button_label(out, parts.measures, parts.room, choice.text, layout.fonts.medium,
                         COLORS.BLACK, choice.rect);
    }
    if (focus >= 0 && focus < static_cast<int>(choices.size())) {
        out.focus(choices[static_cast<std::size_t>(focus)].rect, COLORS.ACCENT);
    }
}

int guide_text_size(SceneMeasures& measures, int small, int lines, int screen_height) {
    const auto fits = [&](int size) {
        return 110 + (lines - 1) * std::max(24, measures.line_skip(size)) <= screen_height - 60;
    };
    int size = small;
    while (!fits(size) && size - 2 >= kSmallestGuideText) {
        size -= 2;
    }
    return fits(size) ? size : small;
}

void add_guide(CanvasWriter& out, const ScreenParts& parts, const Lines& guide, int scroll) {
    const Layout& layout = parts.layout;
    const FontSizes fonts = layout.fonts;
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const LanguageManager& lang = parts.texts;
    // A blank line still takes its step: drawn as one space.
    const auto line_text = [](const std::string& line) {
        return line.empty() ? std::string_view(" ") : std::string_view(line);
    };
    if (layout.upright()) {
        // Each line wrapped into the stage's width; the first line shown
        // moves by the wrapped lines.
        const int small_skip = line_skip(parts, fonts.small);
        const int large_skip = line_skip(parts, fonts.large);
        block(out, parts, Rect{40, 20, W - 80, 2 * large_skip}, lang.text("guide_title"),
              fonts.large, COLORS.BLACK);
        const int top = 40 + 2 * large_skip;
        const int hint_top = H - 2 * small_skip - 30;
        const int step = small_skip;
        int y = top - scroll * step;
        std::vector<std::string> parts_of_line;
        for (const auto& line : guide) {
            if (line.empty()) {
                parts_of_line.assign(1, std::string());
            } else {
                parts.measures.wrap(line, fonts.small, W - 84, parts_of_line);
            }
            for (const std::string& part : parts_of_line) {
                if (top <= y && y + step <= hint_top) {
                    out.line(line_text(part), fonts.small, COLORS.BLACK, 42, y);
                }
                y += step;
            }
        }
        block(out, parts, Rect{40, hint_top, W - 80, H - 20 - hint_top}, lang.text("press_esc"),
              fonts.small, COLORS.DARK_GRAY);
        return;
    }
    centred(out, parts, lang.text("guide_title"), fonts.large, COLORS.BLACK, W / 2, 54);
    // Lines never closer than the font's own line skip: a fixed 24-pixel
    // step would overlap every line at the small type size and make the
    // guide unreadable.
    const int size =
        guide_text_size(parts.measures, fonts.small, static_cast<int>(guide.size()), H);
    const int step = std::max(24, line_skip(parts, size));
    int y = 110 - scroll * step;
    for (const auto& line : guide) {
        if (80 <= y && y <= H - 60) {
            out.line(line_text(line), size, COLORS.BLACK, 42, y);
        }
        y += step;
    }
    centred(out, parts, lang.text("press_esc"), fonts.small, COLORS.DARK_GRAY, W / 2, H - 26);
}

void add_records(CanvasWriter& out, const ScreenParts& parts, const RecordsShown& records,
                 bool with_everyone) {
    constexpr int kSide = 40;         // the panel's distance from the screen's edges
    constexpr int kWidestSlot = 136;  // a bar and the room around it
    constexpr int kGap = 14;
    const Layout& layout = parts.layout;
    const FontSizes fonts = layout.fonts;
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const int small_skip = line_skip(parts, fonts.small);
    const int medium_skip = line_skip(parts, fonts.medium);
    const std::string title = records.player.empty()
                                  ? std::string(records_text::TITLE)
                                  : std::string(records_text::TITLE) +
                                        std::string(records_text::OF_PLAYER) + records.player;
    // Where the screen is wide, "모두 보기" stands right of the title, which
    // takes the room left of it (smaller where a long name needs it).
    const Rect button = everyone_button_rect(layout);
    const bool beside_title = with_everyone && !layout.upright();
    const int title_left = kSide;
    const int title_right = beside_title ? button.x - 16 : W - kSide;
    int title_size = fonts.large;
    while (beside_title && title_size > fonts.small &&
           parts.measures.text_width(title, title_size) > title_right - title_left) {
        title_size -= 2;
    }
    centred(out, parts, title, title_size, COLORS.BLACK,
            beside_title ? (title_left + title_right) / 2 : W / 2, fonts.large * 5 / 6);

    // From the top: the title, the sentence, the chart; from the bottom: the
    // way back, where the report went, the latest session.
    const Rect text_box{kSide + 20, fonts.large * 3 / 2 + 4, W - 2 * (kSide + 20), 0};
    std::vector<std::string> sentence;
    parts.measures.wrap(records.sentence, fonts.medium, text_box.w, sentence);
    int top = text_box.y;
    for (const std::string& line : sentence) {
        centred(out, parts, line, fonts.medium, COLORS.BLACK, W / 2, top + medium_skip / 2);
        top += medium_skip + 4;
    }
    top += kGap;

    const int small_line = small_skip + kPathLineGap;
    // The keys' hint at the foot: Space's "모두 보기" beside Escape's way
    // back where the line has room, over it where not.
    std::vector<std::string> hints{std::string(records_text::BACK_HINT)};
    if (with_everyone) {
        std::string both = std::string(records_text::EVERYONE_KEY_HINT) + "   " + hints[0];
        if (parts.measures.text_width(both, fonts.small) <= W - 2 * kSide) {
            hints = {std::move(both)};
        } else {
            hints.insert(hints.begin(), std::string(records_text::EVERYONE_KEY_HINT));
        }
    }
    const int more_hints = static_cast<int>(hints.size()) - 1;
    for (int i = 0; i <= more_hints; ++i) {
        centred(out, parts, hints[static_cast<std::size_t>(i)], fonts.small, COLORS.DARK_GRAY,
                W / 2, H - small_skip / 2 - 12 - (more_hints - i) * small_skip);
    }
    const auto note = path_lines(parts, {records.report_line}, fonts.small, text_box.w);
    int bottom =
        H - small_skip - 24 - more_hints * small_skip - static_cast<int>(note.size()) * small_line;
    if (with_everyone && layout.upright()) {
        // Upright, the button stands over the hint.
        bottom = std::min(bottom, button.y - 16 - static_cast<int>(note.size()) * small_line);
    }
    add_path_lines(out, parts, {records.report_line}, fonts.small, COLORS.DARK_GRAY,
                   Rect{text_box.x, bottom, text_box.w, 0});
    // The chart's height for bars that read: on a short wide screen it
    // comes before the latest session's line, which would leave less (the
    // sentence above says how the last day went); it is never so tall that
    // it covers the lines under it, nor lower than its labels need.
    const int readable_chart = 6 * small_line;
    const int least_chart = 4 * small_line;
    if (!records.latest.empty()) {
        // All of its lines over the report's: upright it wraps.
        const int latest_top =
            bottom -
            static_cast<int>(path_lines(parts, {records.latest}, fonts.small, text_box.w).size()) *
                small_line -
            4;
        if (records.bars.empty() || latest_top - kGap - top >= readable_chart) {
            bottom = latest_top;
            add_path_lines(out, parts, {records.latest}, fonts.small, COLORS.BLACK,
                           Rect{text_box.x, bottom, text_box.w, 0});
        }
    }
    if (records.bars.empty()) {
        return;
    }

    // The chart of the last sessions' shares of right answers.
    const Rect panel{kSide, top, W - 2 * kSide, std::max(bottom - kGap - top, least_chart)};
    const int line = small_skip;
    out.panel(panel, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);
    out.line(records_text::SHARE_CHART, fonts.small, COLORS.DARK_GRAY, panel.x + 24, panel.y + 12);
    // The plot runs from a label's height under the chart's title (room for
    // the percent over a full bar) down to the baseline, the days under it.
    const int plot_top = panel.y + 12 + line + 8 + line;
    const bool with_times = std::any_of(records.bars.begin(), records.bars.end(),
                                        [](const SessionBar& bar) { return !bar.time.empty(); });
    const int baseline = panel.bottom() - 12 - line * (with_times ? 2 : 1) - 6;
    const int plot_height = std::max(1, baseline - plot_top);
    const int count = static_cast<int>(records.bars.size());
    const int slot = std::min(kWidestSlot, (panel.w - 48) / std::max(count, 1));
    const int bar_width = slot * 3 / 5;
    int x = panel.centerx() - floor_div(slot * count, 2);
    out.fill(Rect{panel.x + 24, baseline, panel.w - 48, 2}, COLORS.PANEL_BORDER);
    for (const SessionBar& bar : records.bars) {
        const int cx = x + slot / 2;
        if (bar.share) {
            const double share = std::clamp(*bar.share, 0.0, 1.0);
            const int h = static_cast<int>(share * plot_height + 0.5);
            if (h > 0) {
                out.fill(Rect{cx - bar_width / 2, baseline - h, bar_width, h}, COLORS.HEADER);
            }
            char percent[24];
            char* end =
                std::to_chars(percent, percent + sizeof percent - 1, share_percent(*bar.share)).ptr;
            *end++ = '%';
            centred(out, parts, std::string_view(percent, static_cast<std::size_t>(end - percent)),
                    fonts.small, COLORS.BLACK, cx, baseline - h - line / 2 - 4);
        } else {
            centred(out, parts, records_text::NO_ANSWERS, fonts.small, COLORS.DARK_GRAY, cx,
                    baseline - line / 2 - 4);
        }
        centred(out, parts, bar.label, fonts.small, COLORS.DARK_GRAY, cx, baseline + 6 + line / 2);
        if (!bar.time.empty()) {  // another session of the same day is beside it
            centred(out, parts, bar.time, fonts.small, COLORS.DARK_GRAY, cx,
                    baseline + 6 + line + line / 2);
        }
        x += slot;
    }
}

void add_notice(CanvasWriter& out, const ScreenParts& parts, const Lines& lines, int width,
                int centre_x, int centre_y) {
    const int small = parts.layout.fonts.small;
    const int inner = width - 2 * kNoticePadding;
    const std::size_t count = path_lines(parts, lines, small, inner).size();
    const int block =
        count == 0
            ? 0
            : static_cast<int>(count) * (line_skip(parts, small) + kPathLineGap) - kPathLineGap;
    const Rect panel = Rect::centered_at(centre_x, centre_y, width, block + 2 * kNoticePadding);
    out.panel(panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18, 2);
    add_path_lines(out, parts, lines, small, COLORS.BLACK,
                   panel.inflated(-2 * kNoticePadding, -2 * kNoticePadding));
}

}  // namespace boramnip

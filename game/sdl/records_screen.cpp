/*
 * Keeps the records as ready texts and bars, and draws them around a bar chart. open does the
 * reading and the report and replaces everything kept; draw only lays out what the last open left,
 * so it can run for each frame without touching the log. Texts take their room from the top and
 * from the bottom, and the chart gets what remains between them.
 */
#include "sdl/records_screen.h"

#include "content/constants.h"
#include "records/records_report.h"
#include "records/records_texts.h"
#include "sdl/notice.h"
#include "shared/senior_helpers.h"
#include "shared/utf8_path.h"

#include <algorithm>
#include <optional>

namespace boramnip {

using relko::Rect;

namespace {

constexpr int kSide = 40;         // the panel's distance from the screen's edges
constexpr int kWidestSlot = 136;  // a bar and the room around it
constexpr int kGap = 14;

void fill_plain(SDL_Surface* screen, const Rect& rect, relko::Color color) {
    const SDL_Rect area{rect.x, rect.y, rect.w, rect.h};
    relko::fill_rect(screen, &area, relko::map_rgb(screen, color));
}

}  // namespace

void RecordsScreen::open(const std::filesystem::path& log_file, relko::LogDay today) {
    const DesktopRecords records = open_desktop_records(log_file, today);
    sentence_ = records.sentence;
    bars_ = records.bars;
    const relko::SessionRow* latest = records.reading.summary.latest();
    // Without any session the text is empty, and draw then leaves its line out and gives the room
    // to the chart.
    latest_ = latest != nullptr ? latest_session_line(*latest) : std::string();
    report_line_ = report_note(
        records.report ? std::optional<std::string>(relko::path_to_utf8(*records.report))
                       : std::nullopt);
    // Counted on each opening, even if the texts come out the same, so a caller can tell a new
    // reading by comparing numbers.
    ++reads_;
}

void RecordsScreen::draw(SDL_Surface* screen, const Layout& layout, const UIRenderer& ui) const {
    const int W = layout.screen.width;
    const int H = layout.screen.height;
    const relko::Font& small = *ui.font_small;
    const relko::Font& medium = *ui.font_medium;
    relko::blit_text_centered(screen, *ui.font_large, records_text::TITLE, COLORS.BLACK, W / 2,
                              layout.fonts.large * 5 / 6);

    // From the top: the title, the sentence, the chart; from the bottom: the
    // way back, where the report went, the latest session.
    const Rect text_box{kSide + 20, layout.fonts.large * 3 / 2 + 4, W - 2 * (kSide + 20), 0};
    const std::vector<std::string> sentence = relko::wrap_text(sentence_, medium, text_box.w);
    int top = text_box.y;
    for (const std::string& line : sentence) {
        relko::blit_text_centered(screen, medium, line, COLORS.BLACK, W / 2,
                                  top + medium.line_skip() / 2);
        top += medium.line_skip() + 4;
    }
    top += kGap;

    // The 6 matches the gap that draw_path_lines puts between lines in notice.cpp; the room set
    // aside for the note below is right only while the two agree.
    const int small_line = small.line_skip() + 6;
    relko::blit_text_centered(screen, small, records_text::BACK_HINT, COLORS.DARK_GRAY, W / 2,
                              H - small.line_skip() / 2 - 12);
    // Wrapped here only to count the lines, at the same width that draw_path_lines gets, so both
    // come to the same number.
    const auto note = wrap_with_paths(report_line_, small, text_box.w);
    // Works upwards from the way back. With H 600, a line skip of 20 and a note of two lines, the
    // note starts at 600 - 20 - 24 - 2 * 26 = 504, and the latest session 30 above it, at 474.
    int bottom = H - small.line_skip() - 24 - static_cast<int>(note.size()) * small_line;
    draw_path_lines(screen, {report_line_}, small, COLORS.DARK_GRAY,
                    Rect{text_box.x, bottom, text_box.w, 0});
    if (!latest_.empty()) {
        bottom -= small_line + 4;
        draw_path_lines(screen, {latest_}, small, COLORS.BLACK,
                        Rect{text_box.x, bottom, text_box.w, 0});
    }
    // No bars means no panel at all. Otherwise the panel is at least six small lines high, however
    // little room the texts leave.
    if (!bars_.empty()) {
        const Rect panel{kSide, top, W - 2 * kSide, std::max(bottom - kGap - top, 6 * small_line)};
        draw_chart(screen, panel, ui);
    }
}

void RecordsScreen::draw_chart(SDL_Surface* screen, const Rect& panel, const UIRenderer& ui) const {
    const relko::Font& small = *ui.font_small;
    const int line = small.line_skip();
    relko::draw_panel(screen, panel, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);
    relko::blit_text_at(screen, small, records_text::SHARE_CHART, COLORS.DARK_GRAY, panel.x + 24,
                        panel.y + 12);

    // The plot runs from a label's height under the chart's title (room for
    // the percent over a full bar) down to the baseline, the days under it.
    const int plot_top = panel.y + 12 + line + 8 + line;
    const int baseline = panel.bottom() - 12 - line - 6;
    // At least 1, so that a low panel never gives bars a negative height.
    const int plot_height = std::max(1, baseline - plot_top);
    const int count = static_cast<int>(bars_.size());
    // The bars share the panel's inner width up to a widest slot: in a panel 720 wide, four bars
    // would get 168 each and are held to 136, while eight get 84 and bars 50 wide. The max keeps
    // the division from a zero count.
    const int slot = std::min(kWidestSlot, (panel.w - 48) / std::max(count, 1));
    const int bar_width = slot * 3 / 5;
    int x = panel.centerx() - relko::floor_div(slot * count, 2);
    fill_plain(screen, Rect{panel.x + 24, baseline, panel.w - 48, 2}, COLORS.PANEL_BORDER);
    for (const SessionBar& bar : bars_) {
        const int cx = x + slot / 2;
        // A session without a share is not one with a share of 0: the first gets a text in place
        // of a bar, the second a percent just above the baseline.
        if (bar.share) {
            const double share = std::clamp(*bar.share, 0.0, 1.0);
            // Adding 0.5 rounds to the nearest pixel: 0.75 of a plot 210 high is 157.5 and gives
            // 158.
            const int h = static_cast<int>(share * plot_height + 0.5);
            if (h > 0) {
                fill_plain(screen, Rect{cx - bar_width / 2, baseline - h, bar_width, h},
                           COLORS.HEADER);
            }
            relko::blit_text_centered(screen, small,
                                      std::to_string(share_percent(*bar.share)) + "%", COLORS.BLACK,
                                      cx, baseline - h - line / 2 - 4);
        } else {
            relko::blit_text_centered(screen, small, records_text::NO_ANSWERS, COLORS.DARK_GRAY, cx,
                                      baseline - line / 2 - 4);
        }
        relko::blit_text_centered(screen, small, bar.label, COLORS.DARK_GRAY, cx,
                                  baseline + 6 + line / 2);
        // Moves on for sessions without answers too, so each bar stays over its own label.
        x += slot;
    }
}

}  // namespace boramnip

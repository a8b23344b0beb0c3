// The teaching's parts of the play screen: the money counted on the board
// (after a wrong answer in full, during help as far as it went), the marks
// on the options, and the buttons besides the options ("다음", "도움",
// "읽어 주기"). The core decides what shows; this file only places it.
#include "content/levels.h"
#include "content/money_count.h"
#include "content/page_protocol.h"
#include "frame/scene.h"
#include "frame/text_placement.h"

#include <algorithm>

namespace boramnip {

using relko::Rect;

namespace {

constexpr int kStripGap = 14;
constexpr int kBoardInset = 24;
// The upright stage's buttons under the money: as tall as an option, within
// these bounds.
constexpr int kUprightLowestButton = 110;
constexpr int kUprightTallestButton = 150;
// The count's type on the upright stage never goes below this (24 CSS px on
// a phone 390 wide, whose stage pixel is 0.433 CSS px).
constexpr int kUprightSmallestCount = 56;
// An option's tag keeps this far below the header bar.
constexpr int kTagMargin = 10;

// Where the buttons go: a strip inside the board's bottom on an upright
// stage (the options fill the screen under it); on a landscape one a column
// beside the options, right of them, where the screen has room.
Rect button_strip(const PlayView& view, const Layout& layout) {
    const Rect& board = view.layout.board;
    if (const std::vector<Rect> slots = layout.extra_button_slots(); !slots.empty()) {
        // A phone on its side: the options fill the screen's right, so the
        // buttons take the band the layout keeps along the board's foot.
        return {slots.front().x, slots.front().y, slots.back().right() - slots.front().x,
                slots.front().h};
    }
    if (layout.upright()) {
        const int option_h =
            view.layout.options.empty() ? kUprightTallestButton : view.layout.options.front().h;
        const int h = std::clamp(option_h * 3 / 5, kUprightLowestButton, kUprightTallestButton);
        return {board.x + kBoardInset, board.bottom() - kBoardInset - h, board.w - 2 * kBoardInset,
                h};
    }
    int top = board.bottom() + kStripGap * 2;
    int bottom = layout.screen.height - kStripGap;
    int right = board.right();
    if (!view.layout.options.empty()) {
        top = view.layout.options.front().y;
        bottom = top;
        for (const Rect& option : view.layout.options) {
            bottom = std::max(bottom, option.bottom());
            right = std::max(right, option.right());
        }
    }
    const int left = right + kStripGap;
    return {left, top, std::max(80, layout.screen.width - kStripGap - left), bottom - top};
}

bool has_buttons(const PlayView& view) {
    return view.answering() || view.state == PlayState::Walkthrough;
}

void set_box(TextBox& box, const Rect& rect, std::string_view text, int size, int weight) {
    box.rect = rect;
    box.text.assign(text);
    box.size = size;
    box.weight = weight;
    box.on_page = true;
}

// The option's words (and its pieces' pictures) move below its tag where
// the tag reaches down over them; the pictures give way where both would
// not fit. `text_h`: the height of the words' lines.
void clear_tag(OptionPlace& option, int text_h) {
    const Rect& tag = option.tag_rect;
    Rect& label = option.label_rect;
    if (option.framed || option.text.empty()) {
        return;
    }
    // The words stand centred in their place.
    const int text_top = label.centery() - text_h / 2;
    int content_bottom = text_top + text_h;
    for (const PicturePlace& piece : option.pieces) {
        content_bottom = std::max(content_bottom, piece.rect.bottom());
    }
    const int over = tag.bottom() - text_top;
    if (over <= 0) {
        return;
    }
    const int room = option.rect.bottom() - kTagMargin / 2 - tag.bottom();
    if (content_bottom - text_top <= room) {
        label.y += over;
        for (PicturePlace& piece : option.pieces) {
            piece.rect.y += over;
        }
        return;
    }
    option.pieces.clear();
    if (text_h <= room) {
        label = Rect{label.x, tag.bottom(), label.w, room};
    }
}

}  // namespace

Rect SceneBuilder::money_area(const PlayView& view, const Layout& layout) const {
    const Rect& board = scene_.board->board;
    if ((!layout.upright() && !layout.short_wide()) || !has_buttons(view)) {
        return board;
    }
    const Rect strip = button_strip(view, layout);
    return {board.x, board.y, board.w, strip.y - board.y};
}

// The count, one row a group ("만원 2장 20,000원" beside a small picture of
// the piece), then the total under a rule. A make-amount question's
// walkthrough first says the amount asked and what the chosen money comes
// to. False when nothing of the count shows on the board (no help asked, or
// help on a make-amount question, which counts on the options).
bool SceneBuilder::add_count(const PlayView& view, const Trial& trial, const Layout& layout,
                             const LanguageManager& lang, SceneMeasures& measures) {
    const CountShown shown = view.count_shown();
    const bool make = trial.task == QuestionTask::MakeAmount;
    const bool walkthrough = view.state == PlayState::Walkthrough;
    if (!shown.groups || trial.money.empty() || (make && !walkthrough)) {
        return false;
    }
    const MoneyCount& count = view.money.board;
    std::vector<std::string> lines;
    if (make && view.walkthrough) {
        lines.push_back(fill_in(lang.text("asked_amount"), "amount", won_text(count.total)));
        if (view.walkthrough->chosen_amount) {
            lines.push_back(fill_in(lang.text("chosen_comes_to"), "amount",
                                    won_text(*view.walkthrough->chosen_amount)));
        }
    }
    const int said = static_cast<int>(lines.size());
    for (const MoneyGroup& group : count.groups) {
        lines.push_back(shown.subtotals ? group_text(group) : group_count_text(group));
    }
    const bool total = shown.subtotals;
    if (total) {
        lines.push_back(total_text(count.total));
    }

    // Laid out already (ahead, while the question waited, or in an earlier
    // frame): read back.
    const auto same_groups = [&](const std::vector<int>& values) {
        return std::equal(values.begin(), values.end(), count.groups.begin(), count.groups.end(),
                          [](int value, const MoneyGroup& group) { return value == group.value; });
    };
    const Rect area = money_area(view, layout).inflated(-kBoardInset, -kBoardInset / 2);
    for (const LaidCount& laid : laid_counts_) {
        if (laid.lines == lines && laid.area == area && laid.layout == layout &&
            laid.play_layout == view.layout && same_groups(laid.values)) {
            for (const BoardItem& item : laid.items) {
                std::visit(
                    [this](const auto& place) {
                        next_item<std::decay_t<decltype(place)>>() = place;
                    },
                    item);
            }
            return true;
        }
    }
    const std::size_t first_item = items_;

    const int smallest = layout.upright() ? kUprightSmallestCount : layout.fonts.small;
    const int count_lines = static_cast<int>(lines.size());
    const int groups = static_cast<int>(count.groups.size());
    // The rows of the count: the sentences, the groups and the total, one a
    // row; where one column does not fit a landscape board, the sentences
    // and the groups go two to a row.
    struct Row {
        int first = 0;
        int cells = 1;
    };
    std::vector<Row> rows;
    const auto make_rows = [&](int columns) {
        rows.clear();
        const auto add = [&](int from, int to) {
            for (int i = from; i < to; i += columns) {
                rows.push_back({i, std::min(columns, to - i)});
            }
        };
        add(0, said);
        add(said, said + groups);
        if (total) {
            rows.push_back({count_lines - 1, 1});
        }
    };
    const auto cell_width = [&](const Row& row) {
        return (area.w - kStripGap * (row.cells - 1)) / row.cells;
    };
    const auto picture_room = [&](int line, int s) {
        return line >= said && line < said + groups ? s * 2 + 18 : 0;
    };
    // How high the rows are at type size `s`: each as many lines as its
    // widest cell wraps into.
    const auto height_at = [&](int s, std::vector<int>* heights) {
        int sum = 0;
        for (const Row& row : rows) {
            int most = 1;
            for (int i = row.first; i < row.first + row.cells; ++i) {
                const int room = cell_width(row) - picture_room(i, s) - 40;
                most = std::max(most, measures.wrapped_lines(lines[static_cast<std::size_t>(i)], s,
                                                             std::max(40, room)));
            }
            const int h = most * measures.line_skip(s) + s / 3;
            if (heights != nullptr) {
                heights->push_back(h);
            }
            sum += h;
        }
        return sum;
    };
    // The largest of medium, medium - 2, ... that fits, or the first at or
    // below the smallest: halving the steps, as the rows grow with the size.
    const auto fitted_size = [&]() {
        const int medium = layout.fonts.medium;
        if (medium <= smallest || height_at(medium, nullptr) <= area.h) {
            return medium;
        }
        int fits = (medium - smallest + 1) / 2;  // steps down to the floor: taken as fitting
        int too_large = 0;                       // steps known not to fit
        while (fits - too_large > 1) {
            const int mid = (too_large + fits) / 2;
            (height_at(medium - 2 * mid, nullptr) <= area.h ? fits : too_large) = mid;
        }
        return medium - 2 * fits;
    };
    make_rows(1);
    int size = fitted_size();
    if (!layout.upright() && height_at(size, nullptr) > area.h) {
        make_rows(2);
        size = fitted_size();
    }
    std::vector<int> heights;
    const int used = height_at(size, &heights);
    int y = area.y + std::max(0, (area.h - used) / 2);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int step = heights[r];
        const int cell_w = cell_width(row);
        for (int i = row.first; i < row.first + row.cells; ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            const bool is_total = total && i == count_lines - 1;
            const int cell_x = area.x + (i - row.first) * (cell_w + kStripGap);
            const int centre = cell_x + cell_w / 2;
            if (is_total) {
                // A rule over the total, as under a sum on paper.
                next_item<PanelPlace>() = PanelPlace{
                    Rect{area.centerx() - area.w / 4, y, area.w / 2, 3}, COLORS.PANEL_BORDER, 0, 0};
            }
            std::optional<ScreenSize> picture;
            std::string_view name;
            const int group = i - said;
            if (group >= 0 && group < groups) {
                name = money_picture(count.groups[static_cast<std::size_t>(group)].value);
                const int fit = std::min(size * 2, step * 2);
                picture = measures.picture_size(std::string(name), fit);
                if (picture && picture->height > step - 6) {
                    picture = measures.picture_size(
                        std::string(name),
                        std::max(8, fit * (step - 6) / std::max(1, picture->height)));
                }
            }
            const int picture_w = picture ? picture->width + 18 : 0;
            const int text_room = cell_w - picture_w;
            const int width = std::min(measures.text_width(line, size), text_room - 40);
            // Room to spare: the page's font may run a little wider.
            const int box_w = std::min(text_room, width * 5 / 4 + 40);
            const int text_left = centre - (width + picture_w) / 2 + picture_w;
            const Rect box{text_left + width / 2 - box_w / 2, y, box_w, step};
            if (picture) {
                PicturePlace& place = next_item<PicturePlace>();
                place.name.assign(name);
                place.fit = std::max(picture->width, picture->height);
                place.rect = Rect{text_left - picture_w, y + (step - picture->height) / 2,
                                  picture->width, picture->height};
            }
            set_box(next_item<TextBox>(), box, line, size, is_total ? 900 : 700);
        }
        y += step;
    }
    remember_count(lines, count, area, layout, view.layout, first_item);
    return true;
}

void SceneBuilder::mark_options(const PlayView& view, const Trial& trial, const Layout& layout,
                                const LanguageManager& lang, SceneMeasures& measures) {
    const CountShown shown = view.count_shown();
    auto& options = scene_.board->options;
    const bool make = trial.task == QuestionTask::MakeAmount;
    for (std::size_t i = 0; i < options.size(); ++i) {
        OptionPlace& option = options[i];
        option.mark = OptionMark::None;
        option.tag.clear();
        if (make && shown.subtotals && view.state != PlayState::Walkthrough &&
            i < view.money.options.size()) {
            // Help on a make-amount question adds up each option in turn.
            option.tag = total_text(view.money.options[i].total);
        }
    }
    const auto mark = [&](int index, OptionMark how, std::string_view key) {
        if (index < 0 || index >= static_cast<int>(options.size())) {
            return;
        }
        OptionPlace& option = options[static_cast<std::size_t>(index)];
        option.mark = how;
        option.tag.assign(lang.text(key));
    };
    if (view.walkthrough) {
        mark(view.walkthrough->chosen, OptionMark::Chosen, "mark_chosen");
    }
    if (shown.right_option) {
        mark(view.walkthrough ? view.walkthrough->right : trial.correct_index, OptionMark::Right,
             "mark_right");
    }
    const int size = layout.fonts.small;
    const int h = measures.line_skip(size) + 12;
    for (OptionPlace& option : options) {
        if (option.tag.empty()) {
            option.tag_rect = {};
            continue;
        }
        const int w = measures.text_width(option.tag, size) * 5 / 4 + 40;
        // On the option's top edge, at its left: it never hides the words.
        // Where the header bar is close above (a phone on its side), it
        // keeps a margin from the bar's edge.
        const int highest = layout.top_bar().bottom() + kTagMargin;
        option.tag_rect = Rect{option.rect.x + 18, std::max(highest, option.rect.y - h / 2), w, h};
        const auto lines = 1 + std::count(option.text.begin(), option.text.end(), '\n');
        clear_tag(option, static_cast<int>(lines) * measures.line_skip(layout.fonts.medium));
    }
}

void SceneBuilder::add_buttons(const PlayView& view, const Layout& layout,
                               const LanguageManager& lang) {
    auto& buttons = scene_.board->buttons;
    if (!has_buttons(view)) {
        buttons.clear();
        return;
    }
    // Written into the room of the last frame's buttons: a frame like the
    // last allocates nothing.
    buttons.resize(2);
    const auto set = [&](std::size_t i, const Rect& rect, std::string_view text,
                         Command::Kind command, bool primary) {
        ButtonPlace& button = buttons[i];
        button.rect = rect;
        button.text.assign(text);
        button.command = command;
        button.primary = primary;
    };
    const Rect strip = button_strip(view, layout);
    const std::string_view read =
        reading_note_.empty() ? lang.text("read_aloud") : std::string_view(reading_note_);
    const std::string_view next = lang.text("go_next");
    const std::string_view help = lang.text("help");
    const bool walkthrough = view.state == PlayState::Walkthrough;
    // The first is "다음" after a wrong answer (what the screen waits for,
    // the larger), else "도움"; "읽어 주기" always second.
    const std::string_view first = walkthrough ? next : help;
    const Command::Kind first_command = walkthrough ? Command::Kind::Next : Command::Kind::Help;
    const int share = walkthrough ? 3 : 2;  // fifths of the strip the first takes
    if (strip.h > strip.w) {
        // The landscape column: one above the other.
        const int first_h = (strip.h - kStripGap) * share / 5;
        set(0, Rect{strip.x, strip.y, strip.w, first_h}, first, first_command, walkthrough);
        set(1, Rect{strip.x, strip.y + first_h + kStripGap, strip.w, strip.h - first_h - kStripGap},
            read, Command::Kind::ReadAloud, false);
        return;
    }
    const int first_w = (strip.w - kStripGap) * share / 5;
    set(0, Rect{strip.x, strip.y, first_w, strip.h}, first, first_command, walkthrough);
    set(1, Rect{strip.x + first_w + kStripGap, strip.y, strip.w - first_w - kStripGap, strip.h},
        read, Command::Kind::ReadAloud, false);
}

void lay_out_option_pieces(OptionPlace& option, const std::vector<int>& money, int size,
                           SceneMeasures& measures) {
    constexpr int kGap = 8;
    const Rect& r = option.rect;
    option.label_rect = r;
    const int lines =
        1 + static_cast<int>(std::count(option.text.begin(), option.text.end(), '\n'));
    const int label_h = lines * measures.line_skip(size);
    const int room_w = r.w - kButtonSideMargins - 2 * kGap;
    // A short option keeps little above, between and below.
    constexpr int kEdge = 4;
    const int room_h = r.h - label_h - 3 * kEdge;
    // Each kind's shape, from a probe (pictures scale with their square):
    // the fit as large as the option has room for, every picture in one
    // row, no larger than twice the words' size.
    constexpr int kProbe = 64;
    int probe_w = 0;  // the row's width at the probe's size, gaps left out
    int probe_h = 0;  // its tallest picture there
    int shown_count = 0;
    for (const Money& kind : MONEY) {
        const auto n = static_cast<int>(std::count(money.begin(), money.end(), kind.value));
        if (n == 0) {
            continue;
        }
        if (const auto probe = measures.picture_size(std::string(kind.picture), kProbe)) {
            probe_w += n * probe->width;
            probe_h = std::max(probe_h, probe->height);
            shown_count += n;
        }
    }
    if (shown_count == 0 || probe_w <= 0 || probe_h <= 0) {
        option.pieces.clear();
        return;
    }
    const int fit = std::min({2 * size, room_h * kProbe / probe_h,
                              (room_w - (shown_count - 1) * kGap) * kProbe / probe_w});
    if (fit < kSmallestPiecePicture) {
        option.pieces.clear();
        return;
    }
    ScreenSize row{0, 0};
    for (const Money& kind : MONEY) {
        const auto n = static_cast<int>(std::count(money.begin(), money.end(), kind.value));
        if (n == 0) {
            continue;
        }
        if (const auto picture = measures.picture_size(std::string(kind.picture), fit)) {
            row.width += n * (picture->width + kGap);
            row.height = std::max(row.height, picture->height);
        }
    }
    row.width = std::max(0, row.width - kGap);
    // Largest first, as the words name them; a picture that cannot show is
    // left out and the rest close up. The words and the row under them are
    // centred in the option together.
    const int top = r.y + (r.h - (label_h + kEdge + row.height)) / 2;
    option.label_rect = Rect{r.x, top, r.w, label_h};
    const int row_centre = top + label_h + kEdge + row.height / 2;
    int x = r.centerx() - row.width / 2;
    std::size_t shown = 0;
    for (const Money& kind : MONEY) {
        const auto n = std::count(money.begin(), money.end(), kind.value);
        const auto picture =
            n == 0 ? std::nullopt : measures.picture_size(std::string(kind.picture), fit);
        if (!picture) {
            continue;
        }
        for (std::ptrdiff_t k = 0; k < n; ++k) {
            if (shown == option.pieces.size()) {
                option.pieces.emplace_back();
            }
            PicturePlace& place = option.pieces[shown++];
            place.name.assign(kind.picture);
            place.fit = fit;
            place.rect = Rect{x, row_centre - picture->height / 2, picture->width, picture->height};
            x += picture->width + kGap;
        }
    }
    option.pieces.resize(shown);
}

void write_pieces_label(std::string_view text, int size, int width, SceneMeasures& measures,
                        std::string& label) {
    constexpr std::string_view kGap = ", ";
    // The option's side margins as its label is placed, and some room for
    // the page's font, which may run a little wider.
    const int room = width - kButtonSideMargins - 24;
    label.clear();
    std::size_t line_start = 0;
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t end = text.find(kGap, from);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view piece = text.substr(from, end - from);
        if (!label.empty()) {
            label.append(",");
            const std::string_view line(label.data() + line_start, label.size() - line_start);
            if (measures.text_width(line, size) + measures.text_width(piece, size) +
                    measures.text_width(" ", size) >
                room) {
                label.push_back('\n');
                line_start = label.size();
            } else {
                label.push_back(' ');
            }
        }
        label.append(piece);
        from = end + kGap.size();
        if (end == text.size()) {
            break;
        }
    }
}

std::string page_label(std::string_view label) {
    // U+00A0, the space that does not break.
    constexpr std::string_view kNoBreak = "\xC2\xA0";
    std::string out;
    out.reserve(label.size() + 8);
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == '\n') {
            out.push_back(' ');
        } else if (c == ' ' && (i == 0 || label[i - 1] != ',')) {
            out.append(kNoBreak);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void add_page_marks_and_buttons(Scene& scene) {
    BoardText& text = scene.board_text;
    if (!scene.board) {
        text.buttons.clear();
        return;
    }
    const auto& options = scene.board->options;
    for (std::size_t i = 0; i < text.options.size() && i < options.size(); ++i) {
        BoardOption& option = text.options[i];
        switch (options[i].mark) {
            case OptionMark::Right:
                option.mark.assign(page_protocol::mark::right);
                break;
            case OptionMark::Chosen:
                option.mark.assign(page_protocol::mark::chosen);
                break;
            case OptionMark::None:
                option.mark.clear();
                break;
        }
        option.tag.assign(options[i].tag);
    }
    text.buttons.clear();
    for (const ButtonPlace& button : scene.board->buttons) {
        const auto word = button_word(button.command);
        if (word) {
            text.buttons.push_back({button.rect, button.text, std::string(*word), button.primary,
                                    scene.layout.fonts.medium});
        }
    }
}

}  // namespace boramnip

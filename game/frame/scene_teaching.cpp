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
// Nor any count below this, where its board is short (a landscape board
// above four options, a small phone's upright board, the most kinds).
constexpr int kSmallestCount = 26;
// Above the total, for its rule.
constexpr int kRuleRoom = 14;
// Between the right money's pieces where they show as one row.
constexpr int kPieceGap = 12;
// An option's words moved under its tag go no smaller than this (on a
// phone on its side, 0.70 CSS px a stage pixel, 18 CSS px).
constexpr int kSmallestLabel = 26;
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
        // After a wrong answer the count takes the board's room: its buttons
        // are as low as they go.
        const int h =
            view.state == PlayState::Walkthrough
                ? kUprightLowestButton
                : std::clamp(option_h * 3 / 5, kUprightLowestButton, kUprightTallestButton);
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
// not fit, and where the words at their size do not fit either (two lines
// in a phone's short option on its side), they go smaller until they do.
// `lines`: how many lines the words take; `size`: their type size.
void clear_tag(OptionPlace& option, int lines, int size, int smallest, SceneMeasures& measures) {
    const Rect& tag = option.tag_rect;
    Rect& label = option.label_rect;
    if (option.framed || option.text.empty()) {
        return;
    }
    const int text_h = lines * measures.line_skip(size);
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
    // Smaller words keep clear of the option's border below them too; a
    // make-amount option's pieces are broken into lines anew at each size,
    // so that smaller words may take fewer lines.
    std::string words;
    if (option.piece_words) {
        words = option.text;
        std::replace(words.begin(), words.end(), '\n', ' ');
    }
    int fitted = size;
    while (fitted > smallest && lines * measures.line_skip(fitted) > room - kTagMargin / 2) {
        fitted -= 2;
        if (option.piece_words) {
            write_pieces_label(words, fitted, option.rect.w, measures, option.text);
            lines = 1 + static_cast<int>(std::count(option.text.begin(), option.text.end(), '\n'));
        }
    }
    label =
        Rect{label.x, tag.bottom(), label.w, std::max(room, lines * measures.line_skip(fitted))};
    option.label_size = fitted == size ? 0 : fitted;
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
// to, and where its groups' words do not fit, shows the right money as its
// pieces' pictures in one row. False when nothing of the count shows on the board (no help asked,
// or help on a make-amount question, which counts on the options).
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
    // Where nothing fits at the smallest type (a landscape board is short
    // above four options; a small phone's upright board), smaller type
    // still, rather than words over the buttons or the options.
    const int floor = kSmallestCount;
    const int count_lines = static_cast<int>(lines.size());
    const int groups = static_cast<int>(count.groups.size());
    // The rows of the count: the sentences, the groups and the total, one a
    // row; where that does not fit, the sentences and the groups two or
    // three to a row; a make-amount question's right money may show as its
    // pieces' pictures in one row instead of a row a group, the total on
    // its own row or beside them.
    enum class RowKind { Words, Pieces, PiecesAndTotal };
    struct Row {
        int first = 0;
        int cells = 1;
        RowKind kind = RowKind::Words;
    };
    struct Arrangement {
        int columns = 1;
        bool pieces = false;
        bool total_beside = false;
    };
    // The upright stage is too narrow for two to a row at its large type.
    std::vector<Arrangement> arrangements{{1, false, false}};
    if (!layout.upright()) {
        arrangements.push_back({2, false, false});
        arrangements.push_back({3, false, false});
    }
    if (make && total) {
        for (const bool beside : {false, true}) {
            arrangements.push_back({1, true, beside});
            if (!layout.upright()) {
                arrangements.push_back({2, true, beside});
            }
        }
    }
    std::vector<Row> rows;
    const auto make_rows = [&](const Arrangement& how) {
        rows.clear();
        const auto add = [&](int from, int to) {
            for (int i = from; i < to; i += how.columns) {
                rows.push_back({i, std::min(how.columns, to - i), RowKind::Words});
            }
        };
        add(0, said);
        if (how.pieces) {
            rows.push_back({count_lines - 1, how.total_beside ? 1 : 0,
                            how.total_beside ? RowKind::PiecesAndTotal : RowKind::Pieces});
            if (!how.total_beside) {
                rows.push_back({count_lines - 1, 1, RowKind::Words});
            }
            return;
        }
        add(said, said + groups);
        if (total) {
            rows.push_back({count_lines - 1, 1, RowKind::Words});
        }
    };
    const auto cell_width = [&](const Row& row) {
        return (area.w - kStripGap * (row.cells - 1)) / std::max(1, row.cells);
    };
    const auto picture_room = [&](int line, int s) {
        return line >= said && line < said + groups ? s * 2 + 18 : 0;
    };
    // The right money's pieces, largest first, at type size `s`: a coin
    // fitted to a square half again the size, a note to one twice that (as
    // high, about); their row's width, gaps in.
    const auto piece_fit = [](int value, int s) { return is_banknote(value) ? s * 3 : s * 3 / 2; };
    const auto pieces_width = [&](int s) {
        int width = 0;
        for (const MoneyGroup& group : count.groups) {
            if (const auto picture = measures.picture_size(std::string(money_picture(group.value)),
                                                           piece_fit(group.value, s))) {
                width += group.count * (picture->width + kPieceGap);
            }
        }
        return std::max(0, width - kPieceGap);
    };
    constexpr int kTooHigh = 1 << 20;
    const auto widest_word = [&](std::string_view line, int s) {
        int widest = 0;
        for (std::size_t from = 0; from < line.size();) {
            const std::size_t end = std::min(line.find(' ', from), line.size());
            widest = std::max(widest, measures.text_width(line.substr(from, end - from), s));
            from = end + 1;
        }
        return widest;
    };
    // How high the rows are at type size `s`, with `gap` between them: each
    // as many lines as its widest cell wraps into; a row that cannot hold
    // its words or pictures in its width makes the whole too high.
    const auto height_at = [&](int s, int gap, std::vector<int>* heights) {
        int sum = 0;
        for (const Row& row : rows) {
            int h = 0;
            if (row.kind == RowKind::Words) {
                int most = 1;
                for (int i = row.first; i < row.first + row.cells; ++i) {
                    const std::string& line = lines[static_cast<std::size_t>(i)];
                    const int room = cell_width(row) - picture_room(i, s) - 40;
                    if (row.cells > 1 && widest_word(line, s) > room) {
                        return kTooHigh;  // no word broken for a narrower cell
                    }
                    most = std::max(most, measures.wrapped_lines(line, s, std::max(40, room)));
                }
                h = most * measures.line_skip(s) + gap;
                if (total && row.first == count_lines - 1) {
                    h += kRuleRoom;
                }
            } else {
                int width = pieces_width(s);
                if (row.kind == RowKind::PiecesAndTotal) {
                    width += kStripGap * 2 +
                             measures.text_width(lines[static_cast<std::size_t>(row.first)], s);
                }
                if (width > area.w - 40) {
                    return kTooHigh;
                }
                h = std::max(s * 3 / 2, measures.line_skip(s)) + gap;
            }
            if (heights != nullptr) {
                heights->push_back(h);
            }
            sum += h;
        }
        return sum;
    };
    // The largest of `from`, `from` - 2, ... down to `to` whose rows fit,
    // or 0: halving the steps, as the rows grow with the size (each try
    // measures every line anew).
    const auto largest_fitting = [&](int from, int to, const auto& gap_at) {
        const auto fit_at = [&](int s) { return height_at(s, gap_at(s), nullptr) <= area.h; };
        if (from < to) {
            return 0;
        }
        if (fit_at(from)) {
            return from;
        }
        const int steps = (from - to) / 2;  // the last step down
        if (!fit_at(from - 2 * steps)) {
            return 0;
        }
        int fits = steps;   // a step known to fit
        int too_large = 0;  // a step known not to
        while (fits - too_large > 1) {
            const int mid = (too_large + fits) / 2;
            (fit_at(from - 2 * mid) ? fits : too_large) = mid;
        }
        return from - 2 * fits;
    };
    // The calmest that fits: the fewest to a row at the largest type, with
    // room between the rows, else closer rows, else (a landscape board)
    // smaller type.
    int size = smallest;
    int gap = smallest / 3;
    Arrangement chosen = arrangements.back();
    const auto fits = [&]() {
        // The groups' words first, closer rows before their pieces' pictures.
        for (const bool pieces : {false, true}) {
            for (const bool close : {false, true}) {
                for (const Arrangement& how : arrangements) {
                    if (how.pieces != pieces) {
                        continue;
                    }
                    make_rows(how);
                    const auto g = [close](int s) { return close ? s / 16 : s / 3; };
                    const int s = largest_fitting(layout.fonts.medium, smallest, g);
                    if (s > 0) {
                        size = s;
                        gap = g(s);
                        chosen = how;
                        return true;
                    }
                }
            }
        }
        for (int s = smallest - 2; s >= floor; s -= 2) {
            for (const Arrangement& how : arrangements) {
                make_rows(how);
                if (height_at(s, s / 16, nullptr) <= area.h) {
                    size = s;
                    gap = s / 16;
                    chosen = how;
                    return true;
                }
            }
        }
        return false;
    };
    if (!fits()) {
        size = floor;
        gap = floor / 16;
    }
    make_rows(chosen);
    std::vector<int> heights;
    int used = height_at(size, gap, &heights);
    if (used >= kTooHigh) {
        // Nothing fits even so: the words a row each, as small as allowed.
        make_rows(arrangements.front());
        heights.clear();
        used = height_at(size, gap, &heights);
    }
    int y = area.y + std::max(0, (area.h - used) / 2);
    const auto add_line = [&](int i, const Rect& cell, int step) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const bool is_total = total && i == count_lines - 1;
        const int centre = cell.x + cell.w / 2;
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
        const int text_room = cell.w - picture_w;
        const int width = std::min(measures.text_width(line, size), text_room - 40);
        // Room to spare: the page's font may run a little wider.
        const int box_w = std::min(text_room, width * 5 / 4 + 40);
        const int text_left = centre - (width + picture_w) / 2 + picture_w;
        const Rect box{text_left + width / 2 - box_w / 2, cell.y, box_w, step};
        if (picture) {
            PicturePlace& place = next_item<PicturePlace>();
            place.name.assign(name);
            place.fit = std::max(picture->width, picture->height);
            place.rect = Rect{text_left - picture_w, cell.y + (step - picture->height) / 2,
                              picture->width, picture->height};
        }
        set_box(next_item<TextBox>(), box, line, size, is_total ? 900 : 700);
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int step = heights[r];
        if (row.kind != RowKind::Words) {
            // The right money's pieces in a row, centred, the total after
            // them where it goes beside.
            const int total_w =
                row.kind == RowKind::PiecesAndTotal
                    ? measures.text_width(lines[static_cast<std::size_t>(row.first)], size)
                    : 0;
            const int beside = total_w > 0 ? kStripGap * 2 + total_w : 0;
            int x = area.centerx() - (pieces_width(size) + beside) / 2;
            for (const MoneyGroup& group : count.groups) {
                const std::string_view name = money_picture(group.value);
                const int fit = piece_fit(group.value, size);
                const auto picture = measures.picture_size(std::string(name), fit);
                if (!picture) {
                    continue;
                }
                for (int k = 0; k < group.count; ++k) {
                    PicturePlace& place = next_item<PicturePlace>();
                    place.name.assign(name);
                    place.fit = fit;
                    place.rect =
                        Rect{x, y + (step - picture->height) / 2, picture->width, picture->height};
                    x += picture->width + kPieceGap;
                }
            }
            if (total_w > 0) {
                const int left = x - kPieceGap + kStripGap;
                const int right = std::min(area.right(), left + total_w * 5 / 4 + 40);
                set_box(next_item<TextBox>(), Rect{left, y, right - left, step},
                        lines[static_cast<std::size_t>(row.first)], size, 900);
            }
            y += step;
            continue;
        }
        const int cell_w = cell_width(row);
        int top = y;
        int line_step = step;
        if (total && row.first == count_lines - 1) {
            // A rule over the total, as under a sum on paper, in room of
            // its own above the total's words.
            next_item<PanelPlace>() =
                PanelPlace{Rect{area.centerx() - area.w / 4, y + kRuleRoom / 2, area.w / 2, 3},
                           COLORS.PANEL_BORDER, 0, 0};
            top += kRuleRoom;
            line_step -= kRuleRoom;
        }
        for (int i = row.first; i < row.first + row.cells; ++i) {
            add_line(i,
                     Rect{area.x + (i - row.first) * (cell_w + kStripGap), top, cell_w, line_step},
                     line_step);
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
        clear_tag(option, static_cast<int>(lines), layout.fonts.medium, kSmallestLabel, measures);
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

// The drawing side of the engine: one frame per state, the play screen, its
// fitted text and picture row, the study screens, and the frame's content
// blocks for the browser page.
#include "choice_engine.h"

#include "icons.h"
#include "keyboard_nav.h"
#include "platform_utils.h"
#include "senior_helpers.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace boramnip {

using relko::Color;

namespace {

void blit_at(SDL_Surface* screen, SDL_Surface* picture, int x, int y) {
    blit_icon(screen, picture, x, y);
}

// The cores of the panels that the play screen fills opaquely over the
// background, which the background fill can therefore leave out: the board,
// and the options unless the study panel takes their place (as
// _draw_gameplay draws them). Writes at most `room` and returns how many; 0
// when there are more or the shortcuts are off.
std::size_t opaque_panel_cores(const ChoiceGame& game, Rect* out, std::size_t room) {
    // During a level study _draw_study_screen paints a board of a different height and no options,
    // so the rects here would not match what gets painted. Returning 0 leaves no holes in the
    // background fill.
    if (!relko::draw_shortcuts() ||
        (game.state != GAME_STATES.PLAYING && game.state != GAME_STATES.FEEDBACK) ||
        game.level_study_active()) {
        return 0;
    }
    // This must mirror the early return after the study panel in _draw_gameplay. If options were
    // counted but not drawn, their rects would keep the previous frame's pixels.
    const bool options_drawn =
        !(game.study_phase && game.level_manager->get_current_trial() != nullptr);
    // It is all or nothing: with room for 8, a board and 7 options fit, while a board and 8
    // options give 0 instead of a partial list.
    if (1 + (options_drawn ? game.option_rects.size() : 0) > room) {
        return 0;
    }
    std::size_t count = 0;
    // The radii, 24 here and 18 for options, follow the panels drawn in _draw_gameplay. A smaller
    // value here than in the drawing would leave unpainted pixels at the rounded corners.
    out[count++] = relko::rounded_rect_core(game.board_rect, 24);
    if (options_drawn) {
        for (const Rect& rect : game.option_rects) {
            out[count++] = relko::rounded_rect_core(rect, 18);
        }
    }
    return count;
}

}  // namespace

// Decides first whether the frame can be skipped, then fills the background, paints the current
// state, and presents. Blocks are cleared before anything is drawn, so the list holds one frame's
// texts at most.
void ChoiceGame::own_draw() {
    _reset_web_content_blocks();
    if (_skip_unchanged_frames && !_web_build) {
        // An empty _presented_frame_key never equals a key, so the first frame is drawn even
        // without the dirty flag.
        const FrameKey key = _frame_key();
        if (!_frame_dirty && _presented_frame_key == key) {
            return;
        }
        _presented_frame_key = key;
    } else {
        // With skipping off no key is kept, so switching it back on cannot match a key from before
        // and skip a frame that changed meanwhile.
        _presented_frame_key.reset();
    }
    _frame_dirty = false;
    Rect covered[8];
    // The fill leaves out the covered rects, so the panels drawn later in this same frame have to
    // paint them. A count of 0 leaves nothing out.
    relko::fill_rect_around(screen.get(), relko::map_rgb(screen.get(), COLORS.BACKGROUND), covered,
                            opaque_panel_cores(*this, covered, std::size(covered)));
    if (state == GAME_STATES.MENU) {
        ui_renderer->draw_menu();
    } else if (state == GAME_STATES.PLAYING || state == GAME_STATES.FEEDBACK) {
        _draw_gameplay();
        // Feedback comes after the gameplay so that it lies on top, and it also shows over a study
        // screen, since _draw_gameplay returns to here in that case too.
        if (feedback_timer > 0) {
            ui_renderer->draw_feedback(feedback_text, feedback_color);
        }
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        ui_renderer->draw_level_complete(summary_lines, false);
    } else if (state == GAME_STATES.GAME_COMPLETE) {
        ui_renderer->draw_game_complete(
            {"전체 점수 " + std::to_string(total_score) + " / " + std::to_string(total_trials)});
    } else if (state == GAME_STATES.LICENSE) {
        ui_renderer->draw_license(license_scroll_offset);
    }
    present();
}

// Reduces the picture to the state's index and a hash of what that state shows. Anything new that
// a draw method reads must be added here as well, or a change to it alone leaves the old picture
// on the window.
FrameKey ChoiceGame::_frame_key() const {
    FrameKey key;
    const auto states = GAME_STATES.values();
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (state == states[i]) {
            key.state = static_cast<int>(i);
        }
    }
    FrameKeyHash hash;
    if (state == GAME_STATES.PLAYING || state == GAME_STATES.FEEDBACK) {
        // Only whether the countdown is running goes in, not its value. A feedback of 72 frames
        // therefore counts as one picture and is drawn once, not 72 times.
        hash.add(feedback_timer > 0);
        if (feedback_timer > 0) {
            hash.add(feedback_text);
            hash.add(feedback_color);
        }
        const LevelInfo info = level_manager->get_level_info();
        hash.add(info.level);
        hash.add(info.question);
        hash.add(info.total_questions);
        hash.add(info.score);
        hash.add(study_phase);
        hash.add(level_study_active());
        // The study screen is read only while a level study is active, because study_index has no
        // meaning as an index otherwise.
        if (level_study_active()) {
            const StudyScreen& study = study_screens[study_index];
            hash.add(study_index);
            hash.add(static_cast<int>(study_screens.size()));
            hash.add(study.title);
            hash.add(study.image);
            hash.add(study.lines);
        }
        const Trial* trial = level_manager->get_current_trial();
        // Presence is hashed by itself, so having no trial differs from having a trial whose texts
        // are all empty.
        hash.add(trial != nullptr);
        if (trial != nullptr) {
            hash.add(trial->prompt);
            hash.add(trial->options);
            hash.add(trial->image);
            hash.add(trial->images);
            hash.add(trial->option_images);
            hash.add(trial->study_text);
        }
        hash.add(board_rect);
        hash.add(prompt_rect);
        // The count goes in ahead of the rects, so a layout with another number of options feeds
        // the hash a different sequence.
        hash.add(static_cast<int>(option_rects.size()));
        for (const Rect& rect : option_rects) {
            hash.add(rect);
        }
        hash.add(keyboard_focus_index);
    } else if (state == GAME_STATES.LEVEL_COMPLETE) {
        hash.add(summary_lines);
    } else if (state == GAME_STATES.GAME_COMPLETE) {
        hash.add(total_score);
        hash.add(total_trials);
    } else if (state == GAME_STATES.LICENSE) {
        hash.add(license_scroll_offset);
    }
    key.content = hash.value();
    return key;
}

// Copies the finished screen surface to the window's top left corner without scaling, then asks
// SDL to show it.
void ChoiceGame::present() {
    // Fetched afresh every frame: SDL replaces the window surface on resize.
    SDL_Surface* window_surface = SDL_GetWindowSurface(window.get());
    if (window_surface == nullptr) {
        return;
    }
    // The blit covers just the screen's own size. In a larger window the rest would keep undefined
    // or old pixels, so the whole window is filled with the background first.
    if (window_surface->w != screen->w || window_surface->h != screen->h) {
        SDL_FillRect(window_surface, nullptr, relko::map_rgb(window_surface, COLORS.BACKGROUND));
    }
    SDL_BlitSurface(screen.get(), nullptr, window_surface, nullptr);
    SDL_UpdateWindowSurface(window.get());
}

// Paints from back to front: header, board, prompt or pictures, then either the study panel or the
// options with the focus frame. An active level study replaces all of it.
void ChoiceGame::_draw_gameplay() {
    if (level_study_active()) {
        _draw_study_screen();
        return;
    }
    const Trial* trial = level_manager->get_current_trial();
    const LevelInfo info = level_manager->get_level_info();
    const auto& lang = *language_manager;

    // A reference to the member, not a copy, so the comparison costs no allocation. The optional
    // is empty until the first play frame, which the first test catches before anything is read
    // through it.
    const auto& shown = _top_bar_texts;
    if (!shown || shown->info.level != info.level || shown->info.question != info.question ||
        shown->info.total_questions != info.total_questions || shown->info.score != info.score ||
        shown->study_phase != study_phase) {
        _top_bar_texts =
            TopBarTexts{info,
                        study_phase,
                        {lang.get_text("level") + " " + std::to_string(info.level),
                         lang.get_text("question") + " " + std::to_string(info.question) + " / " +
                             std::to_string(info.total_questions)},
                        lang.get_text(study_phase ? "study_now" : "pick_answer"),
                        Lines{lang.get_text("score") + " " + std::to_string(info.score)}};
    }
    ui_renderer->draw_top_bar(_top_bar_texts->left, _top_bar_texts->center, _top_bar_texts->right);

    SDL_Surface* surface = screen.get();
    relko::draw_panel(surface, board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);

    if (trial != nullptr) {
        // A list of pictures wins over a single picture, and a single picture over the prompt
        // text. The prompt is fitted to its rect only when the trial names no picture.
        if (!trial->images.empty()) {
            _draw_image_row(board_rect, trial->images);
        } else if (!trial->image.empty()) {
            // The size is capped at 300 and otherwise stays 24 below the board's height: a board
            // 260 high asks for 236.
            if (SDL_Surface* picture = load_icon(trial->image, std::min(300, board_rect.h - 24))) {
                blit_at(surface, picture, board_rect.centerx() - relko::floor_div(picture->w, 2),
                        board_rect.centery() - relko::floor_div(picture->h, 2));
            } else if (!_web_build) {
                relko::draw_wrapped_text(surface, trial->prompt, *ui_renderer->font_medium,
                                         COLORS.BLACK, prompt_rect);
            }
        } else {
            _draw_fitted_text(prompt_rect, trial->prompt);
        }
    }

    // The panel takes the place of the options, so neither they nor the focus frame are drawn
    // while the trial is being studied.
    if (study_phase && trial != nullptr) {
        _draw_study_panel(*trial);
        return;
    }

    for (std::size_t i = 0; i < option_rects.size(); ++i) {
        const Rect& rect = option_rects[i];
        // Once a trial has option pictures, every option is drawn as a picture panel. One without
        // a picture of its own, or whose picture fails to load, stays an empty panel and its text
        // is not used.
        if (trial != nullptr && !trial->option_images.empty()) {
            relko::draw_panel(surface, rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
            if (i < trial->option_images.size()) {
                if (SDL_Surface* picture =
                        load_icon(trial->option_images[i], std::min(rect.w, rect.h) - 16)) {
                    blit_at(surface, picture, rect.centerx() - relko::floor_div(picture->w, 2),
                            rect.centery() - relko::floor_div(picture->h, 2));
                }
            }
            continue;
        }
        // The mixed conditional yields a temporary string, and binding it to a const reference
        // keeps it alive until the end of this pass. An option rect without a text gets an empty
        // one.
        const std::string& text =
            (trial != nullptr && i < trial->options.size()) ? trial->options[i] : std::string();
        // In the browser build the button is drawn blank, because the page shows the text from the
        // content block added below; drawing both would double it.
        relko::draw_button(surface, rect, _web_build ? std::string_view() : text,
                           *ui_renderer->font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                           COLORS.BLACK);
        if (_web_build) {
            _add_web_content_block(rect, text,
                                   {{"fontSize", static_cast<long long>(FONT_SIZE_MEDIUM)},
                                    {"fontWeight", 800LL},
                                    {"color", COLORS.BLACK},
                                    {"paddingX", 14LL},
                                    {"paddingY", 8LL},
                                    {"lineHeight", 1.15}});
        }
    }
    // The check is needed before clamping, since with no options the upper bound would be -1,
    // below the lower one, which std::clamp does not allow. With four options a focus index of 5
    // marks the last.
    if (!option_rects.empty()) {
        const int focus =
            std::clamp(keyboard_focus_index, 0, static_cast<int>(option_rects.size()) - 1);
        relko::draw_rect_focus(surface, option_rects[focus], COLORS.ACCENT);
    }
}

// Starts at the medium size and goes down in steps of 2 until the wrapped text fits the rect's
// height. With medium 49 and small 34 the floor is 30, so 49, 47 and so on to 31 are measured, and
// 29 is returned if none fits.
int ChoiceGame::_fitted_text_size(const Rect& rect, const std::string& text) {
    const int floor = std::max(20, static_cast<int>(FONT_SIZE_SMALL * 0.9));
    int size = FONT_SIZE_MEDIUM;
    // The loop ends on the first size not above the floor, which is used
    // unmeasured: one below the floor when the distance is odd.
    while (size > floor) {
        const relko::Font& font = _sized_font(size);
        // The memo's own lines when there is one: counting needs no copy.
        const auto* memo = font.find_wrap(text, rect.w);
        const auto lines =
            memo != nullptr ? memo->size() : relko::wrap_text(text, font, rect.w).size();
        // Lines are 8 pixels apart, with no gap after the last: three lines with a skip of 40 need
        // 3 * 48 - 8 = 136 pixels.
        if (static_cast<int>(lines) * (font.line_skip() + 8) - 8 <= rect.h) {
            break;
        }
        size -= 2;
    }
    return size;
}

void ChoiceGame::_draw_fitted_text(const Rect& rect, const std::string& text) {
    const int size = _fitted_text_size(rect, text);
    _draw_center_text(rect, text, _sized_font(size), size, 800);
}

// Loads each size once and keeps it. The map owns the fonts through pointers, so a returned
// reference stays valid while other sizes are added.
relko::Font& ChoiceGame::_sized_font(int size) {
    auto& slot = _font_cache[size];
    if (!slot) {
        slot = load_ui_font(size);
    }
    return *slot;
}

// In the browser build the text is only noted as a content block, and size and weight describe it
// there. Natively the font alone decides the look and those two are ignored, so callers must pass
// a size that matches the font.
void ChoiceGame::_draw_center_text(const Rect& rect, const std::string& text,
                                   const relko::Font& font, int size, int weight) {
    if (_web_build) {
        _add_web_content_block(rect, text,
                               {{"fontSize", static_cast<long long>(size)},
                                {"fontWeight", static_cast<long long>(weight)},
                                {"color", COLORS.BLACK},
                                {"paddingX", 16LL},
                                {"paddingY", 10LL},
                                {"lineHeight", 1.25}});
        return;
    }
    relko::draw_wrapped_text(screen.get(), text, font, COLORS.BLACK, rect);
}

// Sizes the pictures to share the board's width, loads them, then centres the row from the widths
// actually loaded. A picture that fails to load leaves no hole.
void ChoiceGame::_draw_image_row(const Rect& board, const std::vector<std::string>& names) {
    constexpr int gap = 12;
    // At least 1, so that an empty list does not divide by zero below.
    const int count = std::max(1, static_cast<int>(names.size()));
    // Leaves 40 pixels for the sides and 12 between pictures: four names on a board 840 wide give
    // (840 - 40 - 36) / 4 = 191 each.
    const int per_picture = (board.w - 40 - gap * (count - 1)) / count;
    const int size = std::max(std::min(per_picture, board.h - 32), 48);

    SDL_Surface* loaded[16];
    int loaded_count = 0;
    int total = 0;
    for (const auto& name : names) {
        // The array holds 16 surfaces; further names are left out.
        if (loaded_count == 16) {
            break;
        }
        if (SDL_Surface* picture = load_icon(name, size)) {
            loaded[loaded_count++] = picture;
            total += picture->w;
        }
    }
    if (loaded_count == 0) {
        return;
    }
    total += gap * (loaded_count - 1);
    int left = board.centerx() - relko::floor_div(total, 2);
    for (int i = 0; i < loaded_count; ++i) {
        blit_at(screen.get(), loaded[i], left, board.centery() - relko::floor_div(loaded[i]->h, 2));
        left += loaded[i]->w + gap;
    }
}

// Measures first and draws second: the height taken by title and picture decides the step and size
// of the text lines, then everything is placed from the top down.
void ChoiceGame::_draw_study_screen() {
    const int text_line = static_cast<int>(FONT_SIZE_MEDIUM * 1.6);
    const int hint_line = static_cast<int>(FONT_SIZE_SMALL * 1.8);
    const StudyScreen& study = study_screens[study_index];
    const LevelInfo info = level_manager->get_level_info();
    const auto& lang = *language_manager;

    ui_renderer->draw_top_bar(
        {lang.get_text("level") + " " + std::to_string(info.level)}, lang.get_text("study_now"),
        Lines{std::to_string(study_index + 1) + " / " + std::to_string(study_screens.size())});

    // Taller than the play board, as no options are shown; the 110 pixels left at the bottom hold
    // the hint line.
    const Rect board{board_rect.x, board_rect.y, board_rect.w, SCREEN_HEIGHT - board_rect.y - 110};
    relko::draw_panel(screen.get(), board, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);

    SDL_Surface* picture = study.image.empty() ? nullptr : load_icon(study.image, 260);
    // Stands for the margin of 26 above, where y starts, and the same below.
    int used = 52;
    if (!study.title.empty()) {
        used += text_line;
    }
    if (picture != nullptr) {
        used += picture->h + 14;
    }
    const int room = board.h - used;
    const int line_count_total = static_cast<int>(study.lines.size());
    int line_size = FONT_SIZE_MEDIUM;
    int line_step = text_line + 4;
    // Lines shrink only when they do not fit. With medium 49, six lines at a step of 82 need 492;
    // in a room of 400 the step becomes 66 and the size 44. The size never goes below small.
    if (line_count_total > 0 && line_step * line_count_total > room) {
        line_step = std::max(static_cast<int>(FONT_SIZE_SMALL * 1.25),
                             relko::floor_div(room, line_count_total));
        line_size = std::max(FONT_SIZE_SMALL, static_cast<int>(line_step / 1.5));
    }
    // The same face as a freshly loaded font of that size, kept for later frames.
    const relko::Font& line_font = _sized_font(line_size);

    int y = board.y + 26;
    if (!study.title.empty()) {
        const Rect box{board.x + 24, y, board.w - 48, text_line};
        _draw_center_text(box, study.title, *ui_renderer->font_medium, FONT_SIZE_MEDIUM, 800);
        y = box.bottom() + 10;
    }
    if (picture != nullptr) {
        blit_at(screen.get(), picture, board.centerx() - relko::floor_div(picture->w, 2), y);
        y += picture->h + 14;
    }
    for (const auto& line : study.lines) {
        _draw_center_text(Rect{board.x + 30, y, board.w - 60, line_step}, line, line_font,
                          line_size, 800);
        y += line_step;
    }
    _draw_center_text(Rect{board.x, board.bottom() + 16, board.w, hint_line},
                      lang.get_text("study_continue"), *ui_renderer->font_small, FONT_SIZE_SMALL,
                      700);
}

// Places the trial's study text in a strip 26 pixels under the board and the hint 18 pixels under
// that strip, both as wide as the board.
void ChoiceGame::_draw_study_panel(const Trial& trial) {
    const Rect panel{board_rect.x, board_rect.bottom() + 26, board_rect.w,
                     static_cast<int>(FONT_SIZE_MEDIUM * 2.2)};
    relko::draw_panel(screen.get(), panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18, 2);
    _draw_center_text(panel, trial.study_text, *ui_renderer->font_medium, FONT_SIZE_MEDIUM, 800);
    const Rect hint{board_rect.x, panel.bottom() + 18, board_rect.w,
                    static_cast<int>(FONT_SIZE_SMALL * 1.8)};
    _draw_center_text(hint, language_manager->get_text("study_continue"), *ui_renderer->font_small,
                      FONT_SIZE_SMALL, 700);
}

void ChoiceGame::_reset_web_content_blocks() {
    _web_content_blocks.clear();
}

void ChoiceGame::_add_web_content_block(
    const Rect& rect, const std::string& text,
    const std::vector<std::pair<std::string, StyleInput>>& style) {
    // Natively nothing is recorded, so the list stays empty; an empty text would give the page a
    // block with nothing to show.
    if (!_web_build || text.empty()) {
        return;
    }
    ContentBlock block{rect.x, rect.y, rect.w, rect.h, text, {}};
    block.style.reserve(style.size());
    for (const auto& [key, value] : style) {
        // Colours become CSS text and other values pass unchanged. The explicit return type is
        // needed because std::visit requires the same result type for every alternative.
        block.style.emplace_back(
            key, std::visit(
                     [](const auto& v) -> StyleValue {
                         if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Color>) {
                             return _css_color(v);
                         } else {
                             return v;
                         }
                     },
                     value));
    }
    _web_content_blocks.push_back(std::move(block));
}

// Hands out a copy, so the caller's list is not affected when the next frame clears this one.
std::vector<ContentBlock> ChoiceGame::_build_web_content_blocks() const {
    return _web_content_blocks;
}

}  // namespace boramnip

// The drawing side of the engine: one frame per state, the play screen, its
// fitted text and picture row, the study screens, and the frame's content
// blocks for the browser page.
#include "choice_engine.h"

#include "icons.h"
#include "keyboard_nav.h"
#include "notice.h"
#include "platform_utils.h"
#include "senior_helpers.h"
#include "window_fit.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace boramnip {

using relko::Color;

namespace {

Uint32 window_pixel_format(SDL_Window* window) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(format) != 32) {
        return SDL_PIXELFORMAT_RGB888;
    }
    return format;
}

// The panels that the play screen paints opaquely over the background,
// which the background fill can therefore leave out: the header bar and the
// toast when they are painted, the board, and the options unless the study
// panel takes their place (as draw_gameplay draws them). Writes at most
// `room` and returns how many; 0 when there are more or the shortcuts are
// off.
std::size_t opaque_panels(const PlayView& view, const std::optional<relko::RoundedRect>& header,
                          const std::optional<relko::RoundedRect>& toast, relko::RoundedRect* out,
                          std::size_t room) {
    if (!relko::draw_shortcuts() || !view.on_board() || view.level_study_active()) {
        return 0;
    }
    const bool options_drawn = !(view.study_phase && view.trial() != nullptr);
    const auto& options = view.layout.options;
    if (1 + (header ? 1 : 0) + (toast ? 1 : 0) + (options_drawn ? options.size() : 0) > room) {
        return 0;
    }
    std::size_t count = 0;
    if (header) {
        out[count++] = *header;
    }
    if (toast) {
        out[count++] = *toast;
    }
    out[count++] = {view.layout.board, 24};
    if (options_drawn) {
        for (const Rect& rect : options) {
            out[count++] = {rect, 18};
        }
    }
    return count;
}

Color feedback_color(bool correct) {
    return correct ? COLORS.SUCCESS : COLORS.ERROR;
}

}  // namespace

void ChoiceGame::draw_frame() {
    _reset_web_content_blocks();
    SDL_Surface* target = frame_surface();
    if (target == nullptr) {
        return;
    }
    if (target != target_) {
        // A new surface to draw on holds none of the last picture.
        target_ = target;
        ui_renderer->screen = target;
        frame_dirty_ = true;
    }
    if (skip_unchanged_frames_ && !web_build_) {
        const FrameKey key = frame_key();
        if (!frame_dirty_ && presented_frame_key_ == key) {
            return;
        }
        presented_frame_key_ = key;
    } else {
        presented_frame_key_.reset();
    }
    frame_dirty_ = false;
    const PlayView& v = view();
    const Uint32 background = relko::map_rgb(target_, COLORS.BACKGROUND);
    const bool toast_up =
        v.feedback_timer > 0 && (v.state == PlayState::Playing || v.state == PlayState::Feedback);
    const std::string toast_text = toast_up ? toast_for(v, language_) : std::string();
    const bool veiled = v.state == PlayState::LevelComplete || v.state == PlayState::GameComplete;
    if (veiled && relko::draw_shortcuts() && !web_build_) {
        // The end screens veil the plain background at once: one fill of
        // the colour the veil makes of it instead of two.
        ui_renderer->veil_plain_background(background);
    } else {
        const bool painting = !web_build_ && ui_renderer->painting();
        std::optional<relko::RoundedRect> header;
        std::optional<relko::RoundedRect> toast;
        if (painting) {
            header = relko::RoundedRect{ui_renderer->top_bar_rect(), UIRenderer::kTopBarRadius};
            if (toast_up) {
                toast = ui_renderer->feedback_panel(toast_text);
            }
        }
        relko::RoundedRect covered[10];
        relko::fill_rect_around(target_, background, covered,
                                opaque_panels(v, header, toast, covered, std::size(covered)));
    }
    switch (v.state) {
        case PlayState::Menu:
            ui_renderer->draw_menu();
            draw_saved_elsewhere_note(layout_.screen.height / 2);
            break;
        case PlayState::Playing:
        case PlayState::Feedback:
            draw_gameplay();
            if (toast_up) {
                ui_renderer->draw_feedback(toast_text, feedback_color(v.last_answer_correct));
            }
            break;
        case PlayState::LevelComplete:
            ui_renderer->draw_level_complete(level_summary_lines(v.level_summary), false);
            break;
        case PlayState::GameComplete:
            ui_renderer->draw_game_complete(total_score_lines(v));
            draw_saved_elsewhere_note(layout_.screen.height * 4 / 5);
            break;
        case PlayState::License:
            ui_renderer->draw_license(v.guide_scroll);
            break;
        case PlayState::Records:
            if (!web_build_) {
                records_screen_.draw(target_, layout_, *ui_renderer);
            }
            break;
    }
    present();
}

FrameKey ChoiceGame::frame_key() const {
    const PlayView& v = view();
    FrameKey key;
    key.state = static_cast<int>(v.state);
    FrameKeyHash hash;
    if (v.on_board()) {
        hash.add(v.feedback_timer > 0);
        if (v.feedback_timer > 0) {
            hash.add(v.last_answer_correct);
        }
        const LevelInfo info = v.level_info();
        hash.add(info.level);
        hash.add(info.question);
        hash.add(info.total_questions);
        hash.add(info.score);
        hash.add(v.study_phase);
        hash.add(v.level_study_active());
        if (v.level_study_active()) {
            const StudyScreen& study = v.study_screens[v.study_index];
            hash.add(v.study_index);
            hash.add(static_cast<int>(v.study_screens.size()));
            hash.add(study.title);
            hash.add(study.image);
            hash.add(study.lines);
        }
        const Trial* trial = v.trial();
        hash.add(trial != nullptr);
        if (trial != nullptr) {
            hash.add(trial->prompt);
            hash.add(trial->options);
            hash.add(trial->image);
            hash.add(trial->images);
            hash.add(trial->option_images);
            hash.add(trial->study_text);
        }
        hash.add(layout_.screen.width);
        hash.add(layout_.screen.height);
        hash.add(v.layout.board);
        hash.add(v.layout.prompt);
        hash.add(static_cast<int>(v.layout.options.size()));
        for (const Rect& rect : v.layout.options) {
            hash.add(rect);
        }
        hash.add(v.focus);
    } else if (v.state == PlayState::LevelComplete) {
        hash.add(v.level_summary.score);
        hash.add(v.level_summary.total_questions);
    } else if (v.state == PlayState::GameComplete) {
        hash.add(v.total_score);
        hash.add(v.total_trials);
    } else if (v.state == PlayState::License) {
        hash.add(v.guide_scroll);
    } else if (v.state == PlayState::Records) {
        hash.add(records_screen_.key());
    }
    if (v.state == PlayState::Menu || v.state == PlayState::GameComplete) {
        hash.add(v.rows_saved_elsewhere.value_or(std::string()));
    }
    key.content = hash.value();
    return key;
}

SDL_Surface* ChoiceGame::frame_surface() {
    // Fetched afresh every frame: SDL replaces the window surface on resize.
    SDL_Surface* window_surface = SDL_GetWindowSurface(window.get());
    if (window_surface == nullptr) {
        return nullptr;
    }
    if (!page_ && !web_build_) {
        // A resize the event queue has not told of yet still counts.
        follow_window_size(window_surface->w, window_surface->h);
    }
    const ScreenSize size = layout_.screen;
    if (window_surface->w == size.width && window_surface->h == size.height &&
        window_surface->format->BytesPerPixel == 4) {
        // The usual case: the frame is drawn where it is shown, with no copy.
        spare_.reset();
        return window_surface;
    }
    // A window of another size shows the layout's frame scaled to fit it.
    if (!spare_) {
        spare_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32,
                                                    window_pixel_format(window.get())));
        if (!spare_) {
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(spare_.get(), SDL_BLENDMODE_NONE);
    }
    return spare_.get();
}

void ChoiceGame::present() {
    if (spare_ && target_ == spare_.get()) {
        SDL_Surface* window_surface = SDL_GetWindowSurface(window.get());
        if (window_surface == nullptr) {
            return;
        }
        SDL_FillRect(window_surface, nullptr, relko::map_rgb(window_surface, COLORS.BACKGROUND));
        SDL_Rect shown = page_ || web_build_ ? SDL_Rect{0, 0, spare_->w, spare_->h}
                                             : SDL_Rect{shown_.x, shown_.y, shown_.w, shown_.h};
        if (shown.w == spare_->w && shown.h == spare_->h) {
            SDL_BlitSurface(spare_.get(), nullptr, window_surface, &shown);
        } else if (spare_->format->format != window_surface->format->format ||
                   SDL_SoftStretchLinear(spare_.get(), nullptr, window_surface, &shown) != 0) {
            SDL_BlitScaled(spare_.get(), nullptr, window_surface, &shown);
        }
    }
    SDL_UpdateWindowSurface(window.get());
}

void ChoiceGame::draw_gameplay() {
    const PlayView& v = view();
    if (v.level_study_active()) {
        draw_study_screen();
        return;
    }
    const Trial* trial = v.trial();
    const LevelInfo info = v.level_info();
    const bool study_phase = v.study_phase;
    const Rect& board_rect = v.layout.board;
    const Rect& prompt_rect = v.layout.prompt;
    const auto& option_rects = v.layout.options;
    const auto& lang = language_;

    // Built again only when what it shows changes, so that drawing it
    // allocates nothing.
    if (!top_bar_ || top_bar_->info.level != info.level ||
        top_bar_->info.question != info.question ||
        top_bar_->info.total_questions != info.total_questions ||
        top_bar_->info.score != info.score || top_bar_->study_phase != study_phase) {
        top_bar_ = TopBar{info, study_phase, *header_for(v, lang)};
    }
    const Header& header = top_bar_->header;
    ui_renderer->draw_top_bar(header.left, header.center, header.right);

    SDL_Surface* surface = target_;
    relko::draw_panel(surface, board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);

    if (trial != nullptr) {
        if (!trial->images.empty()) {
            draw_image_row(board_rect, trial->images);
        } else if (!trial->image.empty()) {
            if (SDL_Surface* picture = load_icon(trial->image, std::min(300, board_rect.h - 24))) {
                blit_icon(surface, picture, board_rect.centerx() - relko::floor_div(picture->w, 2),
                          board_rect.centery() - relko::floor_div(picture->h, 2));
            } else if (!web_build_) {
                relko::draw_wrapped_text(surface, trial->prompt, *ui_renderer->font_medium,
                                         COLORS.BLACK, prompt_rect);
            }
        } else {
            draw_fitted_text(prompt_rect, trial->prompt);
        }
    }

    if (study_phase && trial != nullptr) {
        draw_study_panel(*trial);
        return;
    }

    for (std::size_t i = 0; i < option_rects.size(); ++i) {
        const Rect& rect = option_rects[i];
        if (trial != nullptr && !trial->option_images.empty()) {
            relko::draw_panel(surface, rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
            if (i < trial->option_images.size()) {
                if (SDL_Surface* picture =
                        load_icon(trial->option_images[i], std::min(rect.w, rect.h) - 16)) {
                    blit_icon(surface, picture, rect.centerx() - relko::floor_div(picture->w, 2),
                              rect.centery() - relko::floor_div(picture->h, 2));
                }
            }
            continue;
        }
        const std::string& text =
            (trial != nullptr && i < trial->options.size()) ? trial->options[i] : std::string();
        relko::draw_button(surface, rect, web_build_ ? std::string_view() : text,
                           *ui_renderer->font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                           COLORS.BLACK);
        if (web_build_) {
            add_web_content_block(rect, text,
                                  {{"fontSize", static_cast<long long>(layout_.fonts.medium)},
                                   {"fontWeight", 800LL},
                                   {"color", COLORS.BLACK},
                                   {"paddingX", 14LL},
                                   {"paddingY", 8LL},
                                   {"lineHeight", 1.15}});
        }
    }
    if (!option_rects.empty()) {
        const int focus = std::clamp(v.focus, 0, static_cast<int>(option_rects.size()) - 1);
        relko::draw_rect_focus(surface, option_rects[focus], COLORS.ACCENT);
    }
}

int ChoiceGame::fitted_text_size(const Rect& rect, const std::string& text) {
    const int floor = std::max(20, static_cast<int>(layout_.fonts.small * 0.9));
    int size = layout_.fonts.medium;
    // The loop ends on the first size not above the floor, which is used
    // unmeasured: one below the floor when the distance is odd.
    while (size > floor) {
        const relko::Font& font = sized_font(size);
        // The memo's own lines when there is one: counting needs no copy.
        const auto* memo = font.find_wrap(text, rect.w);
        const auto lines =
            memo != nullptr ? memo->size() : relko::wrap_text(text, font, rect.w).size();
        if (static_cast<int>(lines) * (font.line_skip() + 8) - 8 <= rect.h) {
            break;
        }
        size -= 2;
    }
    return size;
}

void ChoiceGame::draw_fitted_text(const Rect& rect, const std::string& text) {
    const int size = fitted_text_size(rect, text);
    draw_center_text(rect, text, sized_font(size), size, 800);
}

relko::Font& ChoiceGame::sized_font(int size) {
    auto& slot = font_cache_[size];
    if (!slot) {
        slot = load_ui_font(size);
    }
    return *slot;
}

void ChoiceGame::draw_center_text(const Rect& rect, const std::string& text,
                                  const relko::Font& font, int size, int weight) {
    if (web_build_) {
        add_web_content_block(rect, text,
                              {{"fontSize", static_cast<long long>(size)},
                               {"fontWeight", static_cast<long long>(weight)},
                               {"color", COLORS.BLACK},
                               {"paddingX", 16LL},
                               {"paddingY", 10LL},
                               {"lineHeight", 1.25}});
        return;
    }
    relko::draw_wrapped_text(target_, text, font, COLORS.BLACK, rect);
}

void ChoiceGame::draw_image_row(const Rect& board, const std::vector<std::string>& names) {
    constexpr int gap = 12;
    // An upright board stacks rows as tall as their pictures: their shapes
    // first, from small copies (cached like any other size).
    std::vector<double>& aspects = picture_aspects_;
    aspects.clear();
    if (layout_.upright()) {
        for (const auto& name : names) {
            const SDL_Surface* probe = load_icon(name, kAspectProbeSize);
            aspects.push_back(
                probe != nullptr && probe->w > 0 ? static_cast<double>(probe->h) / probe->w : 1.0);
        }
    }
    const PictureGrid grid =
        lay_out_pictures(layout_, board, static_cast<int>(names.size()), aspects);

    SDL_Surface* loaded[16];
    int loaded_count = 0;
    std::size_t kept = 0;
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (loaded_count == 16) {
            break;
        }
        if (SDL_Surface* picture = load_icon(names[n], grid.size)) {
            loaded[loaded_count++] = picture;
            if (n < aspects.size()) {
                aspects[kept++] = aspects[n];
            }
        }
    }
    aspects.resize(std::min(aspects.size(), kept));
    // Pictures that failed are left out and the rest close up.
    int next = 0;
    for (const PictureRow& row : picture_rows(layout_, grid, board, loaded_count, aspects)) {
        int total = gap * (row.count - 1);
        for (int i = next; i < next + row.count; ++i) {
            total += loaded[i]->w;
        }
        int left = row.band.centerx() - relko::floor_div(total, 2);
        for (int i = next; i < next + row.count; ++i) {
            blit_icon(target_, loaded[i], left,
                      row.band.centery() - relko::floor_div(loaded[i]->h, 2));
            left += loaded[i]->w + gap;
        }
        next += row.count;
    }
}

void ChoiceGame::draw_study_screen() {
    const PlayView& v = view();
    const int text_line = static_cast<int>(layout_.fonts.medium * 1.6);
    const int hint_line = static_cast<int>(layout_.fonts.small * 1.8);
    const StudyScreen& study = v.study_screens[v.study_index];
    const auto& lang = language_;
    const Rect& board_rect = v.layout.board;

    const Header header = *header_for(v, lang);
    ui_renderer->draw_top_bar(header.left, header.center, header.right);

    const Rect board{board_rect.x, board_rect.y, board_rect.w,
                     layout_.screen.height - board_rect.y - 110};
    relko::draw_panel(target_, board, COLORS.WHITE, COLORS.PANEL_BORDER, 24, 2);

    SDL_Surface* picture = study.image.empty() ? nullptr : load_icon(study.image, 260);
    int used = 52;
    if (!study.title.empty()) {
        used += text_line;
    }
    if (picture != nullptr) {
        used += picture->h + 14;
    }
    const int room = board.h - used;
    const int line_count_total = static_cast<int>(study.lines.size());
    int line_size = layout_.fonts.medium;
    int line_step = text_line + 4;
    if (line_count_total > 0 && line_step * line_count_total > room) {
        line_step = std::max(static_cast<int>(layout_.fonts.small * 1.25),
                             relko::floor_div(room, line_count_total));
        line_size = std::max(layout_.fonts.small, static_cast<int>(line_step / 1.5));
    }
    // The same face as a freshly loaded font of that size, kept for later frames.
    const relko::Font& line_font = sized_font(line_size);

    int y = board.y + 26;
    if (!study.title.empty()) {
        const Rect box{board.x + 24, y, board.w - 48, text_line};
        draw_center_text(box, study.title, *ui_renderer->font_medium, layout_.fonts.medium, 800);
        y = box.bottom() + 10;
    }
    if (picture != nullptr) {
        blit_icon(target_, picture, board.centerx() - relko::floor_div(picture->w, 2), y);
        y += picture->h + 14;
    }
    for (const auto& line : study.lines) {
        draw_center_text(Rect{board.x + 30, y, board.w - 60, line_step}, line, line_font, line_size,
                         800);
        y += line_step;
    }
    draw_center_text(Rect{board.x, board.bottom() + 16, board.w, hint_line},
                     lang.get_text("study_continue"), *ui_renderer->font_small, layout_.fonts.small,
                     700);
}

void ChoiceGame::draw_study_panel(const Trial& trial) {
    const Rect& board_rect = view().layout.board;
    const Rect panel{board_rect.x, board_rect.bottom() + 26, board_rect.w,
                     static_cast<int>(layout_.fonts.medium * 2.2)};
    relko::draw_panel(target_, panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18, 2);
    draw_center_text(panel, trial.study_text, *ui_renderer->font_medium, layout_.fonts.medium, 800);
    const Rect hint{board_rect.x, panel.bottom() + 18, board_rect.w,
                    static_cast<int>(layout_.fonts.small * 1.8)};
    draw_center_text(hint, language_.get_text("study_continue"), *ui_renderer->font_small,
                     layout_.fonts.small, 700);
}

void ChoiceGame::draw_saved_elsewhere_note(int centre_y) {
    // The page build's log is the browser's storage, which has no other folder.
    const auto lines = saved_elsewhere_lines(view(), language_);
    if (web_build_ || lines.empty()) {
        return;
    }
    draw_notice(target_, lines, *ui_renderer->font_small, layout_.screen.width - 160,
                layout_.screen.width / 2, centre_y);
}

void ChoiceGame::_reset_web_content_blocks() {
    web_content_blocks_.clear();
}

void ChoiceGame::add_web_content_block(
    const Rect& rect, const std::string& text,
    const std::vector<std::pair<std::string, StyleInput>>& style) {
    if (!web_build_ || text.empty()) {
        return;
    }
    ContentBlock block{rect.x, rect.y, rect.w, rect.h, text, {}};
    block.style.reserve(style.size());
    for (const auto& [key, value] : style) {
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
    web_content_blocks_.push_back(std::move(block));
}

std::vector<ContentBlock> ChoiceGame::_build_web_content_blocks() const {
    return web_content_blocks_;
}

void ChoiceGame::clear_font_caches() {
    ui_renderer->font_large->clear_caches();
    ui_renderer->font_medium->clear_caches();
    ui_renderer->font_small->clear_caches();
    for (const auto& [size, font] : font_cache_) {
        font->clear_caches();
    }
}

}  // namespace boramnip

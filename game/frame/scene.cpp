/*
 * Turns the state of play into a Scene that is kept and updated from frame to frame. build()
 * brings the board up to date or drops it, then the end texts, buttons and player screens, and
 * last calls build_canvas, which compares these with what it drew before and rewrites the canvas
 * only on a difference. Board items are reused: items_ counts those taken in this pass, so helpers
 * that add items must run between its reset and the final resize in build_board. Texts go to the
 * canvas or to the page's text boxes, depending on TextsShown.
 */
#include "frame/scene.h"

#include "frame/chooser_canvas.h"
#include "frame/everyone_canvas.h"

#include "content/constants.h"
#include "content/page_protocol.h"
#include "frame/canvas_writer.h"
#include "frame/level_end_screen.h"
#include "frame/screen_canvas.h"

#include <algorithm>

namespace boramnip {

using relko::Rect;

namespace {

// A study text line and its hint, from the layout's type sizes.
int text_line(const Layout& layout) {
    return static_cast<int>(layout.fonts.medium * 1.6);
}
int hint_line(const Layout& layout) {
    return static_cast<int>(layout.fonts.small * 1.8);
}

// Assigning into the place's own string lets a reused item keep its storage from one frame to the
// next.
void set_picture(PicturePlace& place, const std::string& name, int fit, ScreenSize size, int x,
                 int y) {
    place.name.assign(name);
    place.fit = fit;
    place.rect = Rect{x, y, size.width, size.height};
}

// Takes the middle instead of the corner: a picture 101 wide centred at 200 starts at 150.
void set_centred(PicturePlace& place, const std::string& name, int fit, ScreenSize size,
                 int centre_x, int centre_y) {
    set_picture(place, name, fit, size, centre_x - relko::floor_div(size.width, 2),
                centre_y - relko::floor_div(size.height, 2));
}

// Sets all the fields because the box may be a reused one with old values. With on_page false,
// page_text_boxes passes the box over.
void set_text(TextBox& box, const Rect& rect, std::string_view text, int size, int weight,
              bool on_page = true) {
    box.rect = rect;
    box.text.assign(text);
    box.size = size;
    box.weight = weight;
    box.on_page = on_page;
}

}  // namespace

// Hands out the next board item as the wanted kind, adding one when the kept ones run out. The
// board must exist. The item may still hold the last frame's values, so the caller has to set all
// of it, and should not keep the reference past the next call, which may move the items.
template <class Item>
Item& SceneBuilder::next_item() {
    auto& items = scene_.board->items;
    if (items_ == items.size()) {
        items.emplace_back(std::in_place_type<Item>);
    }
    BoardItem& item = items[items_++];
    // Only an item of another kind is built anew; one of the same kind keeps its strings and their
    // storage.
    if (!std::holds_alternative<Item>(item)) {
        item.template emplace<Item>();
    }
    return std::get<Item>(item);
}

// The teaching's parts of the board (scene_teaching.cpp) add items too.
template PanelPlace& SceneBuilder::next_item<PanelPlace>();
template PicturePlace& SceneBuilder::next_item<PicturePlace>();
template TextBox& SceneBuilder::next_item<TextBox>();

// The board's pictures: wrapped into rows on an upright board (sized by
// their shapes), each row centred; pictures that cannot show are left out
// and the rest close up.
void SceneBuilder::add_picture_rows(const Layout& layout, const Rect& area,
                                    const std::vector<std::string>& names,
                                    SceneMeasures& measures) {
    constexpr int kAspectProbeSize = 64;
    constexpr std::size_t kMostPictures = 16;
    const Rect board = area;
    aspects_.clear();
    // Shapes are measured just for boards that wrap their pictures; otherwise aspects_ stays empty
    // and the steps below allow for that.
    if (layout.wraps_pictures()) {
        for (const auto& name : names) {
            const auto probe = measures.picture_size(name, kAspectProbeSize);
            // Height over width: a probe of 64 by 32 gives 0.5. A picture without a size counts as
            // square, which also avoids a division by zero.
            aspects_.push_back(probe && probe->width > 0
                                   ? static_cast<double>(probe->height) / probe->width
                                   : 1.0);
        }
    }
    // The picture size is settled for all the names, before it is known which of them can show.
    const PictureGrid grid =
        lay_out_pictures(layout, board, static_cast<int>(names.size()), aspects_);

    shown_.clear();
    std::size_t kept = 0;
    for (std::size_t n = 0; n < names.size() && shown_.size() < kMostPictures; ++n) {
        if (const auto size = measures.picture_size(names[n], grid.size)) {
            // shown_ holds pointers into names, good for this call only; it is emptied before each
            // use.
            shown_.push_back({&names[n], *size});
            // Closes the shapes up in place along with the pictures: if the second of three fails,
            // the third's shape moves to slot 1 and two remain. kept never passes n, so no shape
            // is overwritten before it is read.
            if (n < aspects_.size()) {
                aspects_[kept++] = aspects_[n];
            }
        }
    }
    aspects_.resize(std::min(aspects_.size(), kept));
    // The rows are made from what can show, so their counts add up against shown_ and not against
    // names.
    picture_rows_into(rows_, layout, grid, board, static_cast<int>(shown_.size()), aspects_);
    std::size_t next = 0;
    for (const PictureRow& row : rows_) {
        const std::size_t end = next + static_cast<std::size_t>(row.count);
        // One gap fewer than pictures; the widths are added next, and the total centres the row in
        // its band.
        int total = kPictureGap * (row.count - 1);
        for (std::size_t i = next; i < end; ++i) {
            total += shown_[i].size.width;
        }
        int left = row.band.centerx() - relko::floor_div(total, 2);
        for (std::size_t i = next; i < end; ++i) {
            const ScreenSize size = shown_[i].size;
            set_picture(next_item<PicturePlace>(), *shown_[i].name, grid.size, size, left,
                        row.band.centery() - relko::floor_div(size.height, 2));
            left += size.width + kPictureGap;
        }
        next = end;
    }
}

// A study screen before the level's first question: a tall board with the
// screen's title, picture and lines, and the hint to go on below it.
void SceneBuilder::add_study_screen(const PlayView& view, const Layout& layout,
                                    const LanguageManager& lang, SceneMeasures& measures) {
    // The index is used unchecked: build_board comes here only while level_study_active() holds.
    const StudyScreen& study = view.study_screens[view.study_index];
    const Rect& play_board = view.layout.board;
    // The board is stretched to end 110 above the screen's foot, and the hint goes into that
    // strip. On a screen 1080 high with the board at 120 it is 850 high.
    const Rect board{play_board.x, play_board.y, play_board.w,
                     layout.screen.height - play_board.y - 110};
    scene_.board->board = board;
    scene_.board->study_screen = true;

    constexpr int kPictureFit = 260;
    // A picture that is missing or can't be measured takes no room and gets no item.
    const auto picture =
        study.image.empty() ? std::nullopt : measures.picture_size(study.image, kPictureFit);
    int used = 52;
    if (!study.title.empty()) {
        used += text_line(layout);
    }
    if (picture) {
        used += picture->height + 14;
    }
    const int room = board.h - used;
    const int line_count = static_cast<int>(study.lines.size());
    int line_size = layout.fonts.medium;
    int line_step = text_line(layout) + 4;
    // Lines that don't fit are set closer and smaller. With medium 40, small 28, ten lines and a
    // room of 450, the step of 68 would need 680; it becomes 45 and the type 30. Neither falls
    // under its floor, 35 and 28 here, so very many lines can still run past the room.
    if (line_count > 0 && line_step * line_count > room) {
        line_step = std::max(static_cast<int>(layout.fonts.small * 1.25),
                             relko::floor_div(room, line_count));
        line_size = std::max(layout.fonts.small, static_cast<int>(line_step / 1.5));
    }

    int y = board.y + 26;
    if (!study.title.empty()) {
        const Rect box{board.x + 24, y, board.w - 48, text_line(layout)};
        set_text(next_item<TextBox>(), box, study.title, layout.fonts.medium, 800);
        y = box.bottom() + 10;
    }
    if (picture) {
        set_picture(next_item<PicturePlace>(), study.image, kPictureFit, *picture,
                    board.centerx() - relko::floor_div(picture->width, 2), y);
        y += picture->height + 14;
    }
    for (const auto& line : study.lines) {
        set_text(next_item<TextBox>(), Rect{board.x + 30, y, board.w - 60, line_step}, line,
                 line_size, 800);
        y += line_step;
    }
    set_text(next_item<TextBox>(), Rect{board.x, board.bottom() + 16, board.w, hint_line(layout)},
             lang.text("study_continue"), layout.fonts.small, 700);
}

// The question's study panel under the board, in the options' place.
void SceneBuilder::add_study_panel(const Trial& trial, const Layout& layout,
                                   const LanguageManager& lang) {
    const Rect board = scene_.board->board;
    Rect panel{board.x, board.bottom() + 26, board.w, static_cast<int>(layout.fonts.medium * 2.2)};
    if (layout.short_wide()) {
        // Nothing is under a short wide board: the panel and its hint take
        // the options' column.
        const Rect column = lay_out_play(layout, OPTION_COUNT, 1, false).options.front();
        // The height leaves space for a hint of two lines: it starts 12 under the panel and ends
        // 18 above the screen's foot.
        panel = Rect{column.x, column.y, column.w,
                     layout.screen.height - column.y - 30 - 2 * hint_line(layout)};
        next_item<PanelPlace>() = PanelPlace{panel, COLORS.SOFT_BLUE, 18, 2};
        set_text(next_item<TextBox>(), panel, trial.study_text, layout.fonts.medium, 800);
        set_text(next_item<TextBox>(),
                 Rect{column.x, panel.bottom() + 12, column.w, 2 * hint_line(layout)},
                 lang.text("study_continue"), layout.fonts.small, 700);
        return;
    }
    next_item<PanelPlace>() = PanelPlace{panel, COLORS.SOFT_BLUE, 18, 2};
    set_text(next_item<TextBox>(), panel, trial.study_text, layout.fonts.medium, 800);
    set_text(next_item<TextBox>(), Rect{board.x, panel.bottom() + 18, board.w, hint_line(layout)},
             lang.text("study_continue"), layout.fonts.small, 700);
}

// Fills one option place for each rectangle of the layout. The places are reused, so each field
// set here is written or cleared for every option. Without a trial, or with fewer options than
// rectangles, the spare places stay blank.
void SceneBuilder::add_options(const PlayView& view, const Trial* trial, SceneMeasures& measures) {
    const int layout_fonts_medium_ = scene_.layout.fonts.medium;
    const auto& rects = view.layout.options;
    const bool pictures = trial != nullptr && !trial->option_images.empty();
    auto& options = scene_.board->options;
    options.resize(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& rect = rects[i];
        OptionPlace& option = options[i];
        option.rect = rect;
        // Set for the whole question, even where one picture fails; page_text_boxes writes no
        // label for a framed option.
        option.framed = pictures;
        option.piece_words = false;
        option.text.clear();
        std::optional<ScreenSize> picture;
        int fit = 0;
        if (pictures && i < trial->option_images.size()) {
            // Leaves 8 on either side of the shorter edge: a place of 300 by 200 gives a fit of
            // 184.
            fit = std::min(rect.w, rect.h) - 16;
            picture = measures.picture_size(trial->option_images[i], fit);
        }
        if (picture) {
            // An existing picture place is refilled, not replaced, to keep its storage.
            if (!option.picture) {
                option.picture.emplace();
            }
            set_centred(*option.picture, trial->option_images[i], fit, *picture, rect.centerx(),
                        rect.centery());
        } else {
            option.picture.reset();
        }
        option.label_rect = rect;
        // Zero means no size of its own; page_text_boxes then uses the medium size.
        option.label_size = 0;
        if (!pictures && trial != nullptr && i < trial->options.size()) {
            option.piece_words = trial->task == QuestionTask::MakeAmount;
            if (option.piece_words) {
                write_pieces_label(trial->options[i], layout_fonts_medium_, rect.w, measures,
                                   option.text);
            } else {
                option.text.assign(trial->options[i]);
            }
        }
        // Drawn pieces come only with labels written as pieces, on boards that wrap pictures;
        // elsewhere old pieces must be cleared or they would stay from an earlier question.
        if (option.piece_words && scene_.layout.wraps_pictures() &&
            i < trial->option_money.size()) {
            lay_out_option_pieces(option, trial->option_money[i], layout_fonts_medium_, measures);
        } else {
            option.pieces.clear();
        }
    }
    // -1 stands for no ring. Otherwise the focus is held within the options: 7 among four becomes
    // 3.
    scene_.board->focus = rects.empty() || !focus_shown_
                              ? -1
                              : std::clamp(view.focus, 0, static_cast<int>(rects.size()) - 1);
}

// The first make-amount question of a game: one kind sentence on the new
// task over the question, in the prompt's top; what is left is the
// question's.
Rect SceneBuilder::add_make_intro(const Layout& layout, const Rect& prompt,
                                  const LanguageManager& lang, SceneMeasures& measures) {
    const std::string_view text = lang.text("make_intro");
    const int size = layout.fonts.small;
    // Wrapped 40 narrower than the box, so the sentence keeps clear of its sides.
    const int lines = measures.wrapped_lines(std::string(text), size, prompt.w - 40);
    // The sentence may take half the prompt at most: two lines of 36 need 96, but a prompt 160
    // high gives 80 and leaves 80 for the question.
    const int h = std::min(prompt.h / 2, lines * measures.line_skip(size) + 24);
    TextBox& box = next_item<TextBox>();
    set_text(box, Rect{prompt.x, prompt.y, prompt.w, h}, text, size, 700);
    return Rect{prompt.x, prompt.y + h, prompt.w, prompt.h - h};
}

// Fills the board for a study screen or a question. The header and the board's rectangle come
// first since the helpers read them from the scene, then the picture, money or prompt, then the
// study panel or the options, and the buttons last.
void SceneBuilder::build_board(const PlayView& view, const Layout& layout,
                               const LanguageManager& lang, SceneMeasures& measures) {
    // Made only when there is none: the old board's items and options are kept for reuse.
    if (!scene_.board) {
        scene_.board.emplace();
    }
    BoardScene& board = *scene_.board;
    write_header(view, lang, board.header);
    board.board = view.layout.board;
    // These still hold the last frame's values and the branches below don't all set them.
    board.study_screen = false;
    board.focus = -1;
    items_ = 0;
    if (view.level_study_active()) {
        add_study_screen(view, layout, lang, measures);
        board.options.clear();
    } else {
        const Trial* trial = view.trial();
        const Rect area = money_area(view, layout);
        if (trial != nullptr && add_count(view, *trial, layout, lang, measures)) {
            // The money counted takes the pictures' place.
        } else if (trial != nullptr) {
            if (!trial->images.empty()) {
                add_picture_rows(layout, area, trial->images, measures);
            } else if (!trial->image.empty()) {
                // A single picture fits in 300, or less on a low board, where 12 stays free above
                // and below.
                const int fit = std::min(300, board.board.h - 24);
                if (const auto size = measures.picture_size(trial->image, fit)) {
                    set_centred(next_item<PicturePlace>(), trial->image, fit, *size,
                                board.board.centerx(), board.board.centery());
                } else {
                    // The picture cannot show: its question stands in on the canvas.
                    set_text(next_item<TextBox>(), view.layout.prompt, trial->prompt,
                             layout.fonts.medium, 800, false);
                }
            } else {
                // When the money takes part of the board, the prompt ends 20 above the foot of the
                // area left to it, but is never less than 40 high.
                Rect prompt =
                    area == board.board
                        ? view.layout.prompt
                        : Rect{view.layout.prompt.x, view.layout.prompt.y, view.layout.prompt.w,
                               std::max(40, area.bottom() - 20 - view.layout.prompt.y)};
                if (view.introducing_make_amount) {
                    prompt = add_make_intro(layout, prompt, lang, measures);
                }
                // Finding the size wraps the text again and again, so the result is kept until the
                // prompt, its rectangle or the fonts change. The rectangle is compared after the
                // intro has taken its share.
                if (!fitted_ || fitted_->text != trial->prompt || fitted_->rect != prompt ||
                    fitted_->fonts != layout.fonts) {
                    fitted_ = Fitted{trial->prompt, prompt, layout.fonts,
                                     fitted_text_size(layout, prompt, trial->prompt, measures)};
                }
                set_text(next_item<TextBox>(), prompt, trial->prompt, fitted_->size, 800);
            }
        }
        // While the question is being studied its options are removed, not just hidden.
        if (view.study_phase && trial != nullptr) {
            add_study_panel(*trial, layout, lang);
            board.options.clear();
        } else {
            add_options(view, trial, measures);
            if (trial != nullptr) {
                // Comes after add_options, which has to fill the places for this trial before they
                // can be marked.
                mark_options(view, *trial, layout, lang, measures);
            }
        }
    }
    add_buttons(view, layout, lang);
    // Drops the items left over from a fuller frame. It must come after the last helper that can
    // add one.
    board.items.resize(items_);
    // With no question on the board, nothing is prepared and waiting_ lets go of its trial.
    if (const Trial* trial = view.trial(); trial != nullptr && !view.level_study_active()) {
        prepare_counts(view, *trial, layout, lang, measures);
    } else {
        waiting_.trial = nullptr;
    }
}

// Brings the kept scene up to date and returns a reference to it, so the next call changes what
// the caller holds. The steps run in order of need: the canvas comes last because it compares
// nearly everything made before it.
const Scene& SceneBuilder::build(const PlayView& view, const Layout& layout,
                                 const LanguageManager& lang, SceneMeasures& measures,
                                 const RecordsShown& records, TextsShown texts) {
    Scene& scene = scene_;
    scene.state = view.state;
    scene.layout = layout;
    if (view.on_board()) {
        build_board(view, layout, lang, measures);
    } else {
        scene.board.reset();
        waiting_.trial = nullptr;
    }
    write_toast(view, lang, scene.toast);
    // Read after the toast is written: a right answer without a toast doesn't count here.
    scene.toast_correct = view.last_answer_correct && !scene.toast.empty();
    // The end screens' and the guide's texts change only with their scores:
    // made again only then.
    const EndTexts end{view.state, view.level_summary, view.level_end, view.total_score,
                       view.total_trials};
    if (end != end_texts_) {
        end_texts_ = end;
        scene.level_end = view.level_end;
        // Emptied first, so a state other than the end of a level is left with no choices and no
        // line.
        scene.choices.clear();
        scene.level_end_line.clear();
        switch (view.state) {
            case PlayState::LevelComplete:
                scene.summary = level_summary_lines(view.level_summary);
                // The index counts from zero and the screen from one: at index 0 the next level is
                // 2.
                scene.next_level = view.level_index() + 2;
                lay_out_level_choices(view.level_end, layout, lang, scene.choices);
                scene.level_end_line = lang.get_text(sentence_key(view.level_end));
                // The rest offer's line carries its explanation too, after a space, with the
                // level's number filled in.
                if (view.level_end.rest_offer) {
                    scene.level_end_line.append(" ").append(
                        with_number(lang.text("rest_body"), scene.next_level));
                }
                break;
            case PlayState::GameComplete:
                scene.summary = total_score_lines(view);
                break;
            default:
                scene.summary.clear();
                break;
        }
        // Must follow the switch, since the dialog takes the summary and the next level just set
        // there.
        scene.dialog =
            view.state == PlayState::LevelComplete
                ? std::optional<ModalRecord>(level_end_dialog(view.level_end, scene.summary,
                                                              scene.next_level, PagePointer::Mouse))
                : dialog_for(view);
        scene.guide = view.state == PlayState::Guide ? guide_lines(lang) : Lines{};
    }
    // Zero outside the guide, so a scroll position kept in the view causes no redraw on other
    // screens.
    scene.guide_scroll = view.state == PlayState::Guide ? view.guide_scroll : 0;
    // -1 when the table of everyone isn't up; build_canvas picks the records screen by that sign.
    scene.everyone_page =
        view.state == PlayState::Records && view.records_everyone ? view.everyone_page : -1;
    scene.choice_focus = view.state == PlayState::LevelComplete && !scene.choices.empty()
                             ? std::clamp(view.focus, 0, static_cast<int>(scene.choices.size()) - 1)
                             : -1;
    if (view.state == PlayState::Menu || view.state == PlayState::GameComplete) {
        scene.saved_elsewhere = saved_elsewhere_lines(view, lang);
    } else {
        scene.saved_elsewhere.clear();
    }
    if (view.state == PlayState::Menu && view.farewell) {
        scene.farewell = day_summary_text(view.today.questions, view.today.right);
    } else {
        scene.farewell.clear();
    }
    // The board's text is made for the page alone. When the texts are on the canvas it is emptied,
    // but only if something is left in it.
    if (texts == TextsShown::OnPage) {
        scene.board_text = board_text_for(view);
        add_page_marks_and_buttons(scene);
    } else if (!scene.board_text.options.empty() || !scene.board_text.prompt.empty() ||
               !scene.board_text.pieces.empty() || scene.board_text.answering) {
        scene.board_text = {};
    }
    if (texts == TextsShown::OnCanvas) {
        write_buttons(view, layout, lang, scene.reads_every_question, scene.buttons);
        // Looks the focus up among the buttons just written, so it can't come before them.
        scene.button_focus = focus_shown_ ? focused_button(view, scene.buttons) : -1;
    } else {
        scene.buttons.clear();
        scene.button_focus = -1;
    }
    // The player screens are rebuilt only when something they are made from differs from the
    // remembered copy.
    if (!players_source_ || players_source_->state != view.state ||
        players_source_->focus != view.focus || players_source_->kept_level != view.kept_level ||
        players_source_->players != view.players || players_source_->layout != view.layout ||
        players_source_->texts != texts) {
        players_source_ = PlayersSource{view.state,   view.focus,  view.kept_level,
                                        view.players, view.layout, texts};
        scene.players = players_scene(view, layout, texts);
    }
    build_canvas(view, lang, measures, records, texts);
    return scene;
}

// Writes the canvas anew when something drawn has changed, and otherwise leaves its contents and
// revision as they were.
void SceneBuilder::build_canvas(const PlayView& view, const LanguageManager& lang,
                                SceneMeasures& measures, const RecordsShown& records,
                                TextsShown texts) {
    Scene& scene = scene_;
    Canvas& canvas = scene.canvas;
    canvas.size = scene.layout.screen;
    canvas.background = COLORS.BACKGROUND;
    const bool on_canvas = texts == TextsShown::OnCanvas;
    const ScreenParts parts{scene.layout, lang, measures, line_room_};
    // Compared in place: a copy of the texts would allocate every frame.
    static const RecordsShown kNoRecords;
    // Elsewhere the records count as empty, so a change in them redraws nothing until their screen
    // is up.
    const RecordsShown& shown_records = view.state == PlayState::Records ? records : kNoRecords;
    // A new input to the drawing belongs both in this comparison and in the copy below, or its
    // change would not be drawn.
    if (canvas_source_ && canvas_source_->state == view.state &&
        canvas_source_->layout == scene.layout && canvas_source_->texts == texts &&
        canvas_source_->board == scene.board && canvas_source_->toast == scene.toast &&
        canvas_source_->toast_correct == scene.toast_correct &&
        canvas_source_->guide_scroll == scene.guide_scroll &&
        canvas_source_->everyone_page == scene.everyone_page &&
        canvas_source_->summary == scene.summary &&
        canvas_source_->saved_elsewhere == scene.saved_elsewhere &&
        canvas_source_->farewell == scene.farewell && canvas_source_->records == shown_records &&
        canvas_source_->choices == scene.choices &&
        canvas_source_->choice_focus == scene.choice_focus &&
        canvas_source_->buttons == scene.buttons &&
        canvas_source_->button_focus == scene.button_focus &&
        canvas_source_->players == scene.players && canvas_source_->focus_shown == focus_shown_) {
        return;
    }
    // Filled by position, in the order CanvasSource declares its fields.
    canvas_source_ = CanvasSource{view.state,
                                  scene.layout,
                                  texts,
                                  scene.board,
                                  scene.toast,
                                  scene.toast_correct,
                                  scene.guide_scroll,
                                  scene.everyone_page,
                                  scene.summary,
                                  scene.saved_elsewhere,
                                  scene.farewell,
                                  shown_records,
                                  scene.choices,
                                  scene.choice_focus,
                                  scene.buttons,
                                  scene.button_focus,
                                  scene.players,
                                  focus_shown_};
    // Moves exactly when the contents are rewritten, so an unchanged number means an unchanged
    // picture.
    ++canvas.revision;
    CanvasWriter out(canvas);
    // Board screens return from here and never reach the buttons at the end of the function.
    if (view.on_board()) {
        if (scene.board) {
            add_board_screen(out, parts, *scene.board, on_canvas);
        }
        if (!scene.toast.empty() && on_canvas) {
            add_toast(out, parts, scene.toast, scene.toast_correct);
        }
        return;
    }
    // The page shows the other screens' texts and dialogs itself; its
    // canvas keeps the plain background.
    if (!on_canvas) {
        return;
    }
    const int H = scene.layout.screen.height;
    switch (view.state) {
        case PlayState::Menu:
            add_menu(out, parts, scene.saved_elsewhere, scene.farewell);
            // The greeting waits for the menu's buttons as well as for a player's title.
            if (scene.players && !scene.buttons.empty()) {
                add_menu_greeting(out, parts, scene.players->title,
                                  menu_text_places(scene.layout).greeting_y);
            }
            break;
        case PlayState::Chooser:
        case PlayState::NameField:
        case PlayState::RemoveQuestion:
            if (scene.players) {
                // A touch player sees no ring until a key is used, as on the
                // question: it would read as a name chosen for them.
                PlayersScene shown = *scene.players;
                // Only the copy loses its ring; scene.players keeps its focus for the next
                // comparison.
                if (!focus_shown_) {
                    shown.focus = -1;
                }
                add_players_screen(out, parts, shown);
            }
            break;
        case PlayState::LevelComplete:
            add_end_screen(out, parts, EndScreen::LevelComplete, scene.summary,
                           scene.choices.empty());
            add_level_choices(out, parts, scene.level_end_line, scene.choices, scene.choice_focus);
            break;
        case PlayState::GameComplete:
            add_end_screen(out, parts, EndScreen::GameComplete, scene.summary);
            if (!scene.saved_elsewhere.empty()) {
                // Multiplied before dividing to keep the fraction: on a height of 1080 the notice
                // is placed at 864.
                add_notice(out, parts, scene.saved_elsewhere, scene.layout.screen.width - 160,
                           scene.layout.screen.width / 2, H * 4 / 5);
            }
            break;
        case PlayState::Guide:
            add_guide(out, parts, scene.guide, scene.guide_scroll);
            break;
        case PlayState::Records:
            if (scene.everyone_page >= 0) {
                // Reads the copy just stored, which equals the records passed in.
                add_everyone(out, parts, canvas_source_->records.everyone, scene.everyone_page);
            } else {
                add_records(out, parts, canvas_source_->records, !scene.buttons.empty());
            }
            break;
        // Nothing is drawn for these here. Naming them instead of using a default lets a compiler
        // warn when a new state has no case.
        case PlayState::Playing:
        case PlayState::Feedback:
        case PlayState::Walkthrough:
        case PlayState::QuitQuestion:
            break;
    }
    // The namespace is spelled out because the class has an add_buttons of its own, which would
    // hide this one.
    boramnip::add_buttons(out, measures, line_room_, scene.layout, scene.buttons,
                          scene.button_focus);
}

namespace {

// One text box of the page; the options' labels sit a little tighter.
ContentBlock page_block(const Rect& rect, const std::string& text, int size, int weight,
                        bool option) {
    namespace style = page_protocol::block;
    return {rect.x,
            rect.y,
            rect.w,
            rect.h,
            text,
            {{std::string(style::fontSize.name), static_cast<long long>(size)},
             {std::string(style::fontWeight.name), static_cast<long long>(weight)},
             {std::string(style::color.name), css_color(COLORS.BLACK)},
             {std::string(style::paddingX.name), option ? 14LL : 16LL},
             {std::string(style::paddingY.name), option ? 8LL : 10LL},
             {std::string(style::lineHeight.name), option ? 1.15 : 1.25}}};
}

}  // namespace

// Goes down from the medium size in steps of 2 until the wrapped text fits the rectangle's height.
// A medium size already at the floor or under it is returned as it is.
int fitted_text_size(const Layout& layout, const Rect& rect, const std::string& text,
                     SceneMeasures& measures) {
    // Nine tenths of the small size, but at least 20: small 28 gives 25. From medium 40 the sizes
    // tried end at 26, and 24 is then returned.
    const int floor = std::max(20, static_cast<int>(layout.fonts.small * 0.9));
    int size = layout.fonts.medium;
    // The loop ends on the first size not above the floor, which is used
    // unmeasured: one below the floor when the distance is odd.
    while (size > floor) {
        const int lines = measures.wrapped_lines(text, size, rect.w);
        // Counts 8 between lines but not after the last: three lines with a skip of 40 need 3 * 48
        // - 8 = 136.
        if (lines * (measures.line_skip(size) + 8) - 8 <= rect.h) {
            break;
        }
        size -= 2;
    }
    return size;
}

// Collects the board's texts for the page: the items first, then the option labels, then the tags.
// Without a board the list is empty.
std::vector<ContentBlock> page_text_boxes(const Scene& scene) {
    std::vector<ContentBlock> blocks;
    if (!scene.board) {
        return blocks;
    }
    for (const BoardItem& item : scene.board->items) {
        const auto* box = std::get_if<TextBox>(&item);
        // Panels and pictures give no box here, and neither do texts meant for the canvas alone.
        if (box != nullptr && box->on_page && !box->text.empty()) {
            blocks.push_back(page_block(box->rect, box->text, box->size, box->weight, false));
        }
    }
    for (const OptionPlace& option : scene.board->options) {
        // Options that show pictures have no label; one written as pieces goes through page_label
        // first.
        if (!option.framed && !option.text.empty()) {
            blocks.push_back(page_block(
                option.label_rect, option.piece_words ? page_label(option.text) : option.text,
                option.label_size > 0 ? option.label_size : scene.layout.fonts.medium, 800, true));
        }
    }
    // A second pass puts all the tags after all the labels. Framed options are included, since a
    // tag doesn't depend on the label.
    for (const OptionPlace& option : scene.board->options) {
        if (!option.tag.empty()) {
            blocks.push_back(
                page_block(option.tag_rect, option.tag, scene.layout.fonts.small, 800, true));
        }
    }
    return blocks;
}

}  // namespace boramnip

// The desktop records screen of a device with several players: its "모두
// 보기" button, and the table of every player it opens, a page at a time,
// reached by press, arrows, Space and the wheel, laid out on the three
// shapes of screen (measures of fixed sizes, no media library).
#include "content/language.h"
#include "core/play_core.h"
#include "core/records_choices.h"
#include "fake_roster_store.h"
#include "fixed_measures.h"
#include "frame/scene.h"
#include "records/records_texts.h"
#include "scripted_level_source.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

namespace boramnip::testing {
namespace {

using relko::Rect;

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

class EveryoneScreenTest : public ::testing::Test {
  protected:
    // `players` on the device (the first one's own name, then "사람 2", ...),
    // the first one playing, their records screen open.
    void open_records(int players, ScreenSize screen = {1440, 900}) {
        core.emplace(std::make_unique<ScriptedLevelSource>(
                         std::vector<ScriptedLevel>{{{scripted_trial("하나")}, std::nullopt}}),
                     rows, layout_for_screen(screen), 1, 3, "ko");
        for (int i = 2; i <= players; ++i) {
            ASSERT_FALSE(store.add_player("사람 " + std::to_string(i)).problem);
        }
        core->use_players(store);
        if (core->view().state == PlayState::Chooser) {
            ASSERT_TRUE(core->apply(Command::press(0)));
        }
        ASSERT_EQ(core->view().state, PlayState::Menu);
        records.everyone.clear();
        const Roster roster = store.roster();
        for (const Player& player : roster.players()) {
            records.everyone.push_back({player.name, {"3월 18일", "2", "80%"}, ""});
        }
        records.sentence = "최근 7일 동안 2번 하셨습니다.";
        records.bars = {{"3/17", 0.5, ""}, {"3/18", 0.8, ""}};
        records.latest = "마지막 회: 3월 18일 10:00, 완료, 맞힘 4, 틀림 1, 도움 0번, 10분";
        records.report_line = std::string(records_text::REPORT_SAVED);
        ASSERT_TRUE(core->apply(Command::open_records()));
    }
    const Scene& scene() {
        return builder.build(core->view(), core->layout(), texts, measures, records,
                             TextsShown::OnCanvas);
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const SceneButton& button : scene().buttons) {
            out.push_back(button.label);
        }
        return out;
    }
    // The text lines on the canvas, each with its box.
    struct Shown {
        std::string text;
        Rect box;
    };
    std::vector<Shown> lines() {
        std::vector<Shown> out;
        for (const CanvasItem& item : scene().canvas.items) {
            if (const auto* line = std::get_if<TextLine>(&item)) {
                out.push_back(
                    {line->text, Rect{line->x, line->y, measures.text_width(line->text, line->size),
                                      measures.text_height(line->size)}});
            }
        }
        return out;
    }
    // The names the table shows now, top to bottom.
    std::vector<std::string> names_shown() {
        std::vector<std::string> out;
        for (const Shown& line : lines()) {
            if (line.text == records_text::NOT_YET || line.text.starts_with("사람") ||
                line.text == PLAYER_TEXTS.first_player_name) {
                out.push_back(line.text);
            }
        }
        return out;
    }

    NoRows rows;
    LanguageManager texts;
    FixedMeasures measures;
    RecordsShown records;
    FakeRosterStore store;
    std::optional<PlayCore> core;
    SceneBuilder builder;
};

TEST_F(EveryoneScreenTest, OnePlayersRecordsHaveNoButtonAsEver) {
    open_records(1);
    EXPECT_THAT(scene().buttons, ::testing::IsEmpty());
    EXPECT_FALSE(core->apply(Command::confirm())) << "Space does nothing there";
    EXPECT_FALSE(core->apply(Command::everyone()));
    EXPECT_TRUE(core->apply(Command::press(-1)));
    EXPECT_EQ(core->view().state, PlayState::Menu) << "a press goes back, as ever";
}

// Fifty players: every one shows once, in the roster's order, across the
// pages; the page buttons come and go with the pages and the keys stay on
// the one pressed.
TEST_F(EveryoneScreenTest, EveryPlayerShowsOnceAcrossThePagesByButtonsKeysAndWheel) {
    open_records(50);
    EXPECT_THAT(labels(), ::testing::ElementsAre("모두 보기"));
    EXPECT_EQ(scene().buttons[0].command, Command::everyone());
    EXPECT_EQ(scene().button_focus, 0) << "framed for Space";
    ASSERT_TRUE(core->apply(Command::confirm()));
    ASSERT_TRUE(core->view().records_everyone);

    const int pages = core->view().everyone_pages;
    ASSERT_GT(pages, 1);
    EXPECT_EQ(pages, everyone_pages(core->layout(), 50));
    std::vector<std::string> seen;
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(core->view().everyone_page, page);
        const std::string page_line = std::to_string(page + 1) + " / " + std::to_string(pages);
        const std::vector<Shown> all_lines = lines();
        EXPECT_TRUE(std::any_of(all_lines.begin(), all_lines.end(), [&](const Shown& line) {
            return line.text == page_line;
        })) << "the page said, as the chooser says it";
        const std::vector<std::string> on_page = names_shown();
        EXPECT_FALSE(on_page.empty());
        seen.insert(seen.end(), on_page.begin(), on_page.end());
        std::vector<std::string> expected;
        if (page > 0) {
            expected.push_back("이전");
        }
        if (page + 1 < pages) {
            expected.push_back("다음");
        }
        expected.push_back("돌아가기");
        ASSERT_EQ(labels(), expected);
        if (page + 1 < pages) {
            // "다음" by the keys: moved onto, then Space.
            const int next = page > 0 ? 1 : 0;
            while (scene().button_focus != next) {
                ASSERT_TRUE(core->apply(Command::focus(scene().button_focus < next
                                                           ? relko::FocusMove::Right
                                                           : relko::FocusMove::Left)));
            }
            ASSERT_TRUE(core->apply(Command::confirm()));
        }
    }
    std::vector<std::string> all;
    for (const EveryoneRow& row : records.everyone) {
        all.push_back(row.name);
    }
    EXPECT_EQ(seen, all);
    EXPECT_EQ(scene().buttons[static_cast<std::size_t>(scene().button_focus)].label, "돌아가기")
        << "past the last page's button, the way back";

    // The wheel pages too, and stops at either end; a press beside the
    // buttons leaves the table where it is.
    EXPECT_FALSE(core->apply(Command::scroll(-1)));
    EXPECT_TRUE(core->apply(Command::scroll(1)));
    EXPECT_EQ(core->view().everyone_page, pages - 2);
    EXPECT_TRUE(core->apply(Command::scroll(100)));
    EXPECT_EQ(core->view().everyone_page, 0);
    EXPECT_FALSE(core->apply(Command::press(-1)));
    EXPECT_EQ(core->view().state, PlayState::Records);

    // "돌아가기" (and Escape) to the player's records, then to the menu.
    const SceneButton back = scene().buttons.back();
    ASSERT_TRUE(core->apply(back.command));
    EXPECT_EQ(core->view().state, PlayState::Records);
    EXPECT_FALSE(core->view().records_everyone);
    EXPECT_THAT(labels(), ::testing::ElementsAre("모두 보기"));
    ASSERT_TRUE(core->apply(Command::everyone()));
    EXPECT_EQ(core->view().everyone_page, 0) << "the table opens at its first page";
    ASSERT_TRUE(core->apply(Command::back()));
    ASSERT_TRUE(core->apply(Command::back()));
    EXPECT_EQ(core->view().state, PlayState::Menu);
    ASSERT_TRUE(core->apply(Command::open_records()));
    EXPECT_FALSE(core->view().records_everyone) << "the records open on the player's own";
}

// On each shape of screen: "모두 보기" clear of every line of the player's
// records, and every row of the table inside the screen, between the heads
// and the buttons, clear of the buttons and the keys' hint.
TEST_F(EveryoneScreenTest, TheButtonAndEveryRowStayInsideAndClearOnEveryShape) {
    struct Case {
        const char* name;
        ScreenSize screen;
    };
    for (const Case& c : {Case{"landscape", {1440, 900}}, Case{"upright", {900, 1950}},
                          Case{"upright, short", {900, 1100}}, Case{"short wide", {1200, 540}},
                          Case{"short wide, lowest", {1200, 480}}}) {
        SCOPED_TRACE(c.name);
        store = FakeRosterStore();
        builder = SceneBuilder();
        open_records(50, c.screen);
        const Rect screen{0, 0, c.screen.width, c.screen.height};
        ASSERT_EQ(scene().buttons.size(), 1u);
        const Rect button = scene().buttons[0].rect;
        EXPECT_TRUE(inside(button, screen));
        EXPECT_GE(button.h, 64) << "large enough for a finger";
        for (const Shown& line : lines()) {
            if (line.text != "모두 보기") {
                EXPECT_FALSE(overlap(line.box, button)) << line.text;
            }
        }
        // The chart keeps clear of the latest session's line and the report's.
        std::optional<Rect> chart;
        for (const CanvasItem& item : scene().canvas.items) {
            if (const auto* panel = std::get_if<PanelShape>(&item);
                panel && panel->rect != button) {
                chart = panel->rect;
            }
        }
        ASSERT_TRUE(chart.has_value());
        for (const Shown& line : lines()) {
            if (line.text.starts_with("마지막 회") || line.text.starts_with("기록을")) {
                EXPECT_FALSE(overlap(line.box, *chart)) << line.text;
            }
        }

        ASSERT_TRUE(core->apply(Command::everyone()));
        const EveryonePlaces places = everyone_places(core->layout());
        EXPECT_GE(places.rows.front().h, core->layout().fonts.medium * 3 / 2)
            << "rows as large as the type";
        for (int page = 0; page < core->view().everyone_pages; ++page) {
            const std::vector<SceneButton> buttons = scene().buttons;
            for (const SceneButton& one : buttons) {
                EXPECT_TRUE(inside(one.rect, screen)) << one.label;
                EXPECT_GE(one.rect.h, 64) << one.label;
            }
            int names = 0;
            for (const Shown& line : lines()) {
                const bool on_a_button =
                    std::any_of(buttons.begin(), buttons.end(),
                                [&](const SceneButton& b) { return inside(line.box, b.rect); });
                if (on_a_button) {
                    continue;
                }
                EXPECT_TRUE(inside(line.box, screen)) << line.text;
                for (const SceneButton& one : buttons) {
                    EXPECT_FALSE(overlap(line.box, one.rect)) << line.text << " / " << one.label;
                }
                if (line.text.starts_with("사람") || line.text == PLAYER_TEXTS.first_player_name ||
                    line.text == "3월 18일" || line.text == "80%") {
                    names += line.text == "80%" ? 1 : 0;
                    const bool in_a_row =
                        std::any_of(places.rows.begin(), places.rows.end(),
                                    [&](const Rect& row) { return inside(line.box, row); });
                    EXPECT_TRUE(in_a_row) << line.text;
                    EXPECT_GE(line.box.y, places.header.bottom()) << line.text;
                    EXPECT_LT(line.box.bottom(), places.button_band.y) << line.text;
                }
            }
            EXPECT_GT(names, 0) << "page " << page;
            core->apply(Command::scroll(-1));
        }
    }
}

}  // namespace
}  // namespace boramnip::testing

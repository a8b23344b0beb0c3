// The desktop's records screen and the note of rows saved elsewhere, on the
// real game: what the log holds becomes bars on the screen, the report
// beside the log, and the log itself stays as it was.
#include "file_bytes.h"
#include "frame/screen_texts.h"
#include "game_fixture.h"
#include "records/records_texts.h"
#include "shared/utf8_path.h"

#include <gmock/gmock.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <utility>
#include <vector>

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

using relko::testing::read_bytes;

// How many pixels of the colour the area holds.
int count_colour(SDL_Surface* surface, relko::Color colour, int top, int bottom) {
    // Maps the colour into the surface's own pixel format once, so the loop can compare whole
    // pixels. Only exact matches count; a blended edge pixel does not.
    const Uint32 wanted = relko::map_rgb(surface, colour);
    int count = 0;
    // The rows run from top up to but not including bottom, over the full width. Nothing clips
    // them, so both must lie within the surface.
    for (int y = top; y < bottom; ++y) {
        // Assumes four bytes a pixel. The pitch is in bytes and may include padding, so it is
        // divided by 4 instead of using the width as the row length.
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
        for (int x = 0; x < surface->w; ++x) {
            count += row[x] == wanted ? 1 : 0;
        }
    }
    return count;
}

// The bars on screen, left to right: each run of columns holding the bars'
// colour, by the height of its tallest column.
std::vector<int> bar_heights(SDL_Surface* surface) {
    // Anything else drawn in this colour would be counted as a bar as well, so the measure relies
    // on the records screen using it for bars alone.
    const Uint32 bar = relko::map_rgb(surface, COLORS.HEADER);
    std::vector<int> heights;
    bool in_bar = false;
    for (int x = 0; x < surface->w; ++x) {
        int column = 0;
        for (int y = 0; y < surface->h; ++y) {
            column +=
                static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x] == bar
                    ? 1
                    : 0;
        }
        // A column with the colour after one without it starts a new bar; further columns can only
        // raise that bar's height. Bars must therefore be at least one empty column apart, and a
        // session without a bar leaves no entry in the result.
        if (column > 0 && !in_bar) {
            heights.push_back(column);
        } else if (column > 0) {
            heights.back() = std::max(heights.back(), column);
        }
        in_bar = column > 0;
    }
    return heights;
}

class RecordsScreenTest : public GameTest {
  protected:
    // Asks the game each time instead of keeping the path, because tests change the logger or the
    // player, and the log can change with them.
    fs::path log() const { return game->session_log().log_file(); }
    fs::path report() const { return log().parent_path() / records_text::REPORT_FILE; }

    // A log of these sessions, one a day, as (right, wrong) answers.
    void write_log(const std::vector<std::pair<int, int>>& sessions) {
        std::string csv(relko::kSessionLogHeader);
        int day = 1;
        for (const auto& [right, wrong] : sessions) {
            // Days count up from the 1st and are padded to two digits, so the ninth session is
            // "2025-03-09" and the tenth "2025-03-10". One month has room for 31 sessions.
            const std::string date =
                "2025-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
            csv += "kestro_67_boramnip,stopped," + date + "T10:00:00," + date +
                   "T10:10:00,600,ko,0," + std::to_string(right) + "," + std::to_string(wrong) +
                   ",0,0," + std::to_string(right) + "\r\n";
            ++day;
        }
        fs::create_directories(log().parent_path());
        // The temporary stream is closed at the end of this statement, so the whole log is on disk
        // before the game reads it. Binary mode keeps each CRLF as written on every platform.
        std::ofstream(log(), std::ios::binary) << csv;
    }

    // The frame after the key lets the game handle it and draw the outcome, so state and pixels
    // can be checked straight away.
    void press(SDL_Keycode key) {
        push_key(key);
        frame();
    }
};

TEST_F(RecordsScreenTest, RShowsTheLastTenSessionsAsBarsWritesTheReportAndLeavesTheLog) {
    // Two older sessions, then ten: 90%, none, 50%, 100%, 75%, 20%, 70%,
    // 50%, 80%, 60%.
    write_log({{1, 0},
               {1, 0},
               {9, 1},
               {0, 0},
               {1, 1},
               {5, 0},
               {3, 1},
               {1, 4},
               {7, 3},
               {2, 2},
               {4, 1},
               {6, 4}});
    // Kept to compare twice, once with the records open and once after leaving them.
    const std::string before = read_bytes(log());
    press(SDLK_r);
    ASSERT_EQ(state_name(), "records");
    EXPECT_TRUE(fs::is_regular_file(report()));
    EXPECT_EQ(read_bytes(log()), before);

    SDL_Surface* s = game->frame_surface();
    const std::vector<int> heights = bar_heights(s);
    // Nine shares for ten sessions: the one without answers draws no bar. The two oldest are both
    // 100%, so if they were not dropped the first heights would be wrong.
    const std::vector<double> shares = {0.9, 0.5, 1.0, 0.75, 0.2, 0.7, 0.5, 0.8, 0.6};
    ASSERT_EQ(heights.size(), shares.size()) << "ten sessions, one without answers";
    // The third bar is the session with five of five right, so its height is the scale for the
    // others. If it were 200 pixels, the 75% bar would have to be 150, give or take one for
    // rounding.
    const int full = heights[2];
    EXPECT_GT(full, 100) << "a full bar is tall enough to read";
    for (std::size_t i = 0; i < shares.size(); ++i) {
        EXPECT_NEAR(heights[i], shares[i] * full, 1.0) << "bar " << i;
    }
    EXPECT_EQ(count_colour(s, COLORS.ERROR, 0, s->h), 0) << "no alarming colour for low results";

    press(SDLK_SPACE);
    EXPECT_EQ(state_name(), "records") << "only Escape (or a press) goes back";
    press(SDLK_ESCAPE);
    EXPECT_EQ(state_name(), "menu");
    EXPECT_EQ(read_bytes(log()), before);
    // Looking at the records is not a session: the log still has the twelve rows written above.
    EXPECT_EQ(rows().size(), 12u);
}

TEST_F(RecordsScreenTest, WithoutALogTheScreenHasNoBarsAndMakesNoLog) {
    press(SDLK_r);
    ASSERT_EQ(state_name(), "records");
    EXPECT_THAT(bar_heights(game->frame_surface()), ::testing::IsEmpty());
    EXPECT_FALSE(fs::exists(log())) << "reading the records never makes a log";
    // The report is written even with nothing to show, as it is for a log with sessions.
    EXPECT_TRUE(fs::is_regular_file(report()));
}

TEST_F(RecordsScreenTest, AFolderOrAFifoInTheLogsPlaceIsNoLogAndNeverHangs) {
    // The folder comes first because making it also creates the parents that mkfifo needs, which
    // it doesn't make itself.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        // Clears what the previous round left, since neither kind could be made over the other.
        fs::remove_all(log());
        if (fifo) {
#ifdef _WIN32
            continue;  // no FIFOs in the file system
#else
            // Opening a FIFO for reading normally waits until something writes to it, and nothing
            // does here. If the game opened it that way, the key press below would not return.
            ASSERT_EQ(mkfifo(log().c_str(), 0600), 0);
#endif
        } else {
            fs::create_directories(log());
        }
        press(SDLK_r);
        ASSERT_EQ(state_name(), "records");
        EXPECT_THAT(bar_heights(game->frame_surface()), ::testing::IsEmpty());
        // Looks at the entry without opening it, and shows that the game neither removed nor
        // replaced it.
        EXPECT_EQ(fs::symlink_status(log()).type(),
                  fifo ? fs::file_type::fifo : fs::file_type::directory);
        // Back to the menu, where the next round's R is pressed.
        press(SDLK_ESCAPE);
    }
}

TEST_F(RecordsScreenTest, InThePageBuildRDoesNothing) {
    // A log with a session is there, so the missing report comes from the page build and not from
    // a lack of records.
    write_log({{1, 0}});
    game->set_page_build(true);
    press(SDLK_r);
    EXPECT_EQ(state_name(), "menu") << "the page has its own records view";
    EXPECT_FALSE(fs::exists(report()));
}

TEST_F(RecordsScreenTest, ARowTheLogCouldNotTakeIsNotedWithItsFolderUntilOneLandsInTheLog) {
    // A folder in the log's place: the row goes to the fallback folder.
    const fs::path fallback = log_dir / "fallback";
    game->use_session_log(
        std::make_unique<relko::SessionLogger>(game->SESSION_NAME(), log_dir, fallback));
    // Made after the logger is swapped, because log() asks the game for its current log file.
    fs::create_directories(log());
    const int band_top = 640;
    const int band_bottom = 780;  // between the menu's buttons and its hints
    frame();
    // With nothing saved elsewhere the band has none of this colour, so pixels counted in it later
    // belong to the note.
    EXPECT_EQ(count_colour(game->frame_surface(), COLORS.SOFT_BLUE, band_top, band_bottom), 0);

    // The order matters: the blocked round has to come first, so that the second can show the note
    // going away once a row reaches the log.
    for (const bool log_writable : {false, true}) {
        SCOPED_TRACE(log_writable ? "log writable again" : "folder in the log's place");
        if (log_writable) {
            // The folder is still empty, which remove needs; it would throw on one with something
            // inside.
            fs::remove(log());
        }
        // One short session: start, one right answer, and out with Escape, which writes the row.
        press(SDLK_SPACE);
        answer_with_keys(correct());
        press(SDLK_ESCAPE);
        ASSERT_EQ(state_name(), "menu");
        const int note_pixels =
            count_colour(game->frame_surface(), COLORS.SOFT_BLUE, band_top, band_bottom);
        if (log_writable) {
            EXPECT_EQ(view().rows_saved_elsewhere, std::nullopt);
            EXPECT_THAT(saved_elsewhere_lines(view(), game->app().texts()), ::testing::IsEmpty());
            EXPECT_EQ(note_pixels, 0) << "the note is gone";
            // Only the new row is in the log. The earlier one stays in the fallback folder and is
            // not moved back.
            EXPECT_EQ(rows().size(), 1u);
        } else {
            // The view does carry the folder's path; the sentence made from it for the screen
            // leaves the path out.
            EXPECT_EQ(view().rows_saved_elsewhere, relko::path_to_utf8(fallback));
            EXPECT_THAT(saved_elsewhere_lines(view(), game->app().texts()),
                        ElementsAre(game->app().texts().get_text("log_saved_elsewhere")))
                << "a plain sentence, no path";
            EXPECT_GT(note_pixels, 10000) << "the note's panel on the menu";
            // The fallback log has the same file name as the real one, in the other folder.
            EXPECT_EQ(csv_rows(fallback / log().filename()).size(), 1u);
            // The records then are the fallback log's, the report beside it.
            press(SDLK_r);
            ASSERT_EQ(state_name(), "records");
            EXPECT_EQ(bar_heights(game->frame_surface()).size(), 1u);
            EXPECT_TRUE(fs::is_regular_file(fallback / records_text::REPORT_FILE));
            // Leaves the records, so that Space in the next round starts a game from the menu.
            press(SDLK_ESCAPE);
        }
    }
}

TEST_F(RecordsScreenTest, TheEndOfTheGameSaysWhereItsRowWent) {
    const fs::path fallback = log_dir / "fallback";
    game->use_session_log(
        std::make_unique<relko::SessionLogger>(game->SESSION_NAME(), log_dir, fallback));
    // Blocks the log before the game is played, so the row written at its end has to go to the
    // fallback folder.
    fs::create_directories(log());
    play_whole_game(0);
    ASSERT_EQ(state_name(), "game_complete");
    EXPECT_EQ(view().rows_saved_elsewhere, relko::path_to_utf8(fallback));
    frame();
    // Under the score and the hint, in the lower fifth of the screen.
    EXPECT_GT(count_colour(game->frame_surface(), COLORS.SOFT_BLUE, 620, 820), 10000);
}

// Three players, one who never played: R, then a click on "모두 보기",
// shows every player's row, each read from their own log; a finger on
// "돌아가기" and Escape go back.
TEST_F(RecordsScreenTest, WithPlayersEveryonesRowsComeFromTheirOwnLogs) {
    use_temp_players();
    for (const char* name : {"김영희", "박철수"}) {
        ASSERT_TRUE(apply(Command::players()));
        // The last button on the players screen is the one that adds a player. Its position
        // depends on how many there are, so it is worked out anew each time.
        ASSERT_TRUE(apply(Command::press(static_cast<int>(view().players.buttons.size()) - 1)));
        ASSERT_TRUE(game->app().type_text(name));
        ASSERT_TRUE(apply(Command::confirm()));
        ASSERT_EQ(state_name(), "menu");
    }
    // Adding a player also makes them the current one, so the session below goes into the log of
    // the last one added.
    ASSERT_EQ(view().players.current_name, "박철수");
    press(SDLK_SPACE);
    answer_with_keys(correct());
    press(SDLK_ESCAPE);
    ASSERT_EQ(state_name(), "menu");

    press(SDLK_r);
    ASSERT_EQ(state_name(), "records");
    // With several players the records screen has one button, the one to everyone's rows, which is
    // why index 0 is enough.
    ASSERT_EQ(game->scene().buttons.size(), 1u);
    const relko::Rect everyone = game->scene().buttons[0].rect;
    push_click(everyone.centerx(), everyone.centery());
    frame();
    ASSERT_TRUE(view().records_everyone);
    std::vector<std::string> shown;
    // Gathers the texts in the order they are drawn, so the checks below can tell from their
    // positions which row a text belongs to.
    for (const CanvasItem& item : game->scene().canvas.items) {
        if (const auto* line = std::get_if<TextLine>(&item)) {
            shown.push_back(line->text);
        }
    }
    const auto at = [&](std::string_view text) {
        // Gives the text's position, or the size of the list when it isn't there; a result below
        // the size means found.
        return std::find(shown.begin(), shown.end(), text) - shown.begin();
    };
    for (const std::string_view text :
         {std::string_view(records_text::EVERYONE_TITLE), std::string_view("처음 하신 분"),
          std::string_view("김영희"), std::string_view("박철수"), std::string_view("100%")}) {
        EXPECT_LT(at(text), static_cast<long>(shown.size())) << text;
    }
    // The two who never played say so twice each; the one who did, once.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), records_text::NOT_YET), 4);
    EXPECT_GT(at("100%"), at("박철수")) << "on 박철수's row";

    const relko::Rect back = game->scene().buttons.back().rect;
    // Finger positions are fractions of the window, so pixels are divided by its 1440 by 900 size;
    // a centre at x = 720 becomes 0.5.
    push_event(finger_down(static_cast<float>(back.centerx()) / 1440.0f,
                           static_cast<float>(back.centery()) / 900.0f));
    frame();
    // The button goes back one step, from everyone's rows to the player's own records; Escape then
    // leads to the menu.
    EXPECT_FALSE(view().records_everyone);
    EXPECT_EQ(state_name(), "records");
    press(SDLK_ESCAPE);
    EXPECT_EQ(state_name(), "menu");
}

// While the one who plays has their rows in the fallback folder, their row
// of "모두 보기" is read from there, as their own records are.
TEST_F(RecordsScreenTest, EveryonesRowOfTheOneWhoseRowsWentElsewhereReadsThem) {
    const fs::path fallback = log_dir / "fallback";
    game->play_with_players({log_dir, fallback});
    ASSERT_TRUE(apply(Command::players()));
    ASSERT_TRUE(apply(Command::press(static_cast<int>(view().players.buttons.size()) - 1)));
    ASSERT_TRUE(game->app().type_text("김영희"));
    ASSERT_TRUE(apply(Command::confirm()));
    ASSERT_EQ(view().players.current_name, "김영희");
    // Has to come after the player was added, because log() then names her log and not the first
    // player's.
    fs::create_directories(log());  // a folder in her log's place
    press(SDLK_SPACE);
    answer_with_keys(correct());
    press(SDLK_ESCAPE);
    // The rest means something only if her row really went to the fallback folder, so the test
    // stops here otherwise.
    ASSERT_TRUE(view().rows_saved_elsewhere.has_value());

    press(SDLK_r);
    ASSERT_EQ(bar_heights(game->frame_surface()).size(), 1u) << "her records, from the fallback";
    ASSERT_TRUE(apply(Command::everyone()));
    frame();
    std::vector<std::string> shown;
    for (const CanvasItem& item : game->scene().canvas.items) {
        if (const auto* line = std::get_if<TextLine>(&item)) {
            shown.push_back(line->text);
        }
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "100%"), 1) << "her row has her session";
    // Two is one player's pair of empty cells. Had her row been read from the blocked log, there
    // would be four, and no 100% above.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), records_text::NOT_YET), 2)
        << "the first player's has none";
}

}  // namespace
}  // namespace boramnip::testing

// The desktop menu's switch "늘 읽어 주기" through the real game on SDL's
// dummy driver, with its fonts: in each shape of screen its words fit on
// its button on one line, beside or under the others without touching
// them; a click on it, Space on it and A switch it, the menu staying; kept
// in the settings file beside the log and read back by the next game. Set
// BORAMNIP_MENU_SHOTS to a folder to keep the menus as BMP files.
#include "frame/text_placement.h"
#include "game_fixture.h"
#include "platform/player_files.h"
#include "platform/settings_file.h"
#include "shared/utf8_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace boramnip::testing {
namespace {

namespace fs = std::filesystem;

bool overlap(const relko::Rect& a, const relko::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class MenuSwitchTest : public GameTest {
  protected:
    const SceneButton& the_switch() const {
        const auto& buttons = game->scene().buttons;
        EXPECT_EQ(buttons.back().command, Command::always_read()) << "the menu's last";
        return buttons.back();
    }
    void keep(const std::string& name) {
        if (const char* dir = std::getenv("BORAMNIP_MENU_SHOTS")) {
            const std::string path = (fs::path(dir) / (name + ".bmp")).string();
            EXPECT_EQ(SDL_SaveBMP(game->frame_surface(), path.c_str()), 0) << SDL_GetError();
        }
    }
};

TEST_F(MenuSwitchTest, ItsWordsFitOnItsButtonInEveryShape) {
    for (const ScreenSize size :
         {ScreenSize{1440, 900}, ScreenSize{900, 1948}, ScreenSize{1200, 560}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SDL_SetWindowSize(game->window().sdl_window(), size.width, size.height);
        frame();
        ASSERT_EQ(game->app().layout().screen, size);
        for (const bool on : {false, true}) {
            game->app().read_every_question(on);
            frame();
            const SceneButton& button = the_switch();
            EXPECT_EQ(button.command, Command::always_read());
            EXPECT_EQ(button.label, on ? "늘 읽어 주기: 켜짐" : "늘 읽어 주기: 꺼짐");
            const int size_px = game->app().layout().fonts.medium;
            EXPECT_LE(game->measures().text_width(button.label, size_px),
                      button.rect.w - kButtonSideMargins)
                << "on one line";
            EXPECT_GE(button.rect.x, 0);
            EXPECT_LE(button.rect.right(), size.width);
            for (std::size_t i = 0; i + 1 < game->scene().buttons.size(); ++i) {
                EXPECT_FALSE(overlap(button.rect, game->scene().buttons[i].rect.inflated(8, 8)))
                    << game->scene().buttons[i].label;
            }
            keep("menu-" + std::to_string(size.width) + "x" + std::to_string(size.height) +
                 (on ? "-on" : "-off"));
        }
    }
}

TEST_F(MenuSwitchTest, AClickSpaceOnItAndASwitchItAndTheNextGameReadsItBack) {
    game->use_settings(
        std::make_unique<SettingsFiles>(game->SESSION_NAME(), relko::SessionLogPlace{log_dir, {}}));
    frame();
    EXPECT_FALSE(game->app().reads_every_question());
    const relko::Rect rect = the_switch().rect;
    push_click(rect.centerx(), rect.centery());
    frame();
    EXPECT_TRUE(game->app().reads_every_question()) << "a click";
    EXPECT_EQ(state_name(), "menu");
    EXPECT_EQ(the_switch().label, "늘 읽어 주기: 켜짐");
    push_key(SDLK_a);
    frame();
    EXPECT_FALSE(game->app().reads_every_question()) << "A";
    for (int i = 0; i < 3; ++i) {
        push_key(SDLK_RIGHT);
    }
    push_key(SDLK_SPACE);
    frame();
    EXPECT_TRUE(game->app().reads_every_question()) << "Space on it";
    EXPECT_EQ(state_name(), "menu");

    // The next start reads it from the file beside the log.
    auto next = std::make_unique<Game>();
    next->use_settings(
        std::make_unique<SettingsFiles>(next->SESSION_NAME(), relko::SessionLogPlace{log_dir, {}}));
    EXPECT_TRUE(next->app().reads_every_question());
    // Another player's, in their folder, apart.
    fs::create_directories(log_dir / (next->SESSION_NAME() + "_players") / "2");
    next->use_settings_of("2");
    EXPECT_FALSE(next->app().reads_every_question());
    next->app().apply(Command::always_read());
    next->use_settings_of("");
    EXPECT_TRUE(next->app().reads_every_question());
    next->use_settings_of("2");
    EXPECT_TRUE(next->app().reads_every_question());
}

// On the fullest drawn menu (two players: switching and renaming among the
// choices) the switch's words still show whole on it in every shape, on
// one line or two.
TEST_F(MenuSwitchTest, OnTheFullestMenuItsWordsShowWhole) {
    game->play_with_players(relko::SessionLogPlace{log_dir, {}});
    frame();
    ASSERT_TRUE(apply(Command::players()));
    ASSERT_TRUE(apply(Command::press(static_cast<int>(view().players.buttons.size()) - 1)));
    ASSERT_TRUE(game->app().type_text("김철수"));
    ASSERT_TRUE(apply(Command::confirm()));
    ASSERT_EQ(state_name(), "menu");
    for (const ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{900, 1948},
                                  ScreenSize{900, 1400}, ScreenSize{1200, 560}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SDL_SetWindowSize(game->window().sdl_window(), size.width, size.height);
        frame();
        frame();
        ASSERT_EQ(game->scene().buttons.size(), 6u);
        const SceneButton& button = the_switch();
        std::string shown;
        for (const CanvasItem& item : game->scene().canvas.items) {
            const auto* line = std::get_if<TextLine>(&item);
            if (line != nullptr && button.rect.contains(line->x + 1, line->y + 1)) {
                shown += (shown.empty() ? "" : " ") + line->text;
            }
        }
        EXPECT_EQ(shown, button.label);
        keep("fullest-" + std::to_string(size.width) + "x" + std::to_string(size.height));
    }
}

// The first player's settings lie beside the log, as their other files do,
// and go aside with those when that player is removed.
TEST_F(MenuSwitchTest, TheFirstPlayersSettingsGoAsideWithTheirFiles) {
    game->play_with_players(relko::SessionLogPlace{log_dir, {}});
    game->use_settings(
        std::make_unique<SettingsFiles>(game->SESSION_NAME(), relko::SessionLogPlace{log_dir, {}}));
    frame();
    ASSERT_EQ(state_name(), "menu");
    push_key(SDLK_a);
    frame();
    const fs::path file = log_dir / (game->SESSION_NAME() + "_settings.csv");
    ASSERT_TRUE(fs::is_regular_file(file));
    ASSERT_TRUE(game->players()->add_player("김철수").ok());
    const RemovedPlayer removed = game->players()->remove_player(kFirstPlayer);
    ASSERT_TRUE(removed.ok());
    EXPECT_FALSE(fs::exists(file)) << "not left behind for no one";
    EXPECT_TRUE(fs::is_regular_file(relko::path_from_utf8(removed.moved_to) / file.filename()));
}

}  // namespace
}  // namespace boramnip::testing

/*
 * Runs the desktop game from start to finish and returns the exit code. run_desktop sets up media,
 * checks the assets, builds the Game and attaches the players' logs and settings; a failure there
 * is reported and ends the run. After the loop, finish_program quits the app and handles log rows
 * still unwritten, before the Game is destroyed.
 */
#include "entry.h"

#include "content/language.h"
#include "game.h"
#include "platform/asset_check.h"
#include "platform/display_size.h"
#include "platform/hangup.h"
#include "platform/media_session.h"
#include "platform/platform_info.h"
#include "platform/resources.h"
#include "platform/session_log_folder.h"
#include "platform/settings_file.h"
#include "sdl/sdl_game.h"
#include "shared/utf8_path.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace boramnip {

void print_banner() {
    const std::string rule(60, '=');
    std::cout << rule << '\n'
              << GAME_TITLE << '\n'
              << GAME_SUBTITLE << '\n'
              << rule << '\n'
              << "현재 플랫폼: " << get_platform() << std::endl;
}

// Quit is applied before the logger is asked, so the checks below see the log as quitting left it.
// Null does nothing.
void finish_program(SdlGame* game) {
    if (game == nullptr) {
        return;
    }
    game->app().apply(Command::quit());
    relko::SessionLogger& logger = game->session_log();
    if (logger.last_rows_went_elsewhere()) {
        std::cerr << "보람닢: the session log " << relko::path_to_utf8(logger.log_file())
                  << " could not be written; the rows went to "
                  << relko::path_to_utf8(logger.last_written_file()) << std::endl;
    }
    // One more try while the logger still exists; a failed write is printed rather than thrown, so
    // the shutdown goes on.
    if (logger.has_unwritten_rows()) {
        try {
            logger.flush();
        } catch (const std::exception& error) {
            std::cerr << "보람닢: the session log could not be written to "
                      << relko::path_to_utf8(logger.log_file()) << ": " << error.what()
                      << std::endl;
        }
    }
}

int run_desktop(const std::function<void()>& started) {
    // Declared before game, so it is destroyed after it on every way out.
    std::optional<MediaSession> media;
    std::unique_ptr<Game> game;
    try {
        media.emplace();
        // The window and type sizes follow from the desktop size.
        const ScreenSize size = get_optimal_screen_size();
        print_banner();
        // Checked before the Game is built, so missing assets end the start with their own
        // message.
        if (const auto message = missing_assets_message(resource_base_dir())) {
            throw StartupError(*message);
        }
        install_hangup_as_quit();
        game = std::make_unique<Game>(size);
        // Sessions an earlier run could not finish become their rows first,
        // each in its own player's log.
        game->play_with_players(default_session_log_place(game->identity.log_folders));
        // Each player's settings ("늘 읽어 주기") in their folder.
        game->use_settings(std::make_unique<SettingsFiles>(
            game->SESSION_NAME(), default_session_log_place(game->identity.log_folders)));
    } catch (const std::exception& error) {
        // A partly set up Game is destroyed first, while media still exists.
        game.reset();
        return report_startup_failure(error.what());
    }
    // Reached only once the whole setup has succeeded; an empty function is skipped, since calling
    // one would throw.
    if (started) {
        started();
    }
    try {
        game->run();
    } catch (...) {
        // Whatever ended the loop, the clean-up below still saves the session.
    }
    try {
        finish_program(game.get());
    } catch (...) {
    }
    game.reset();
    return 0;
}

}  // namespace boramnip

#include "entry.h"

#include "asset_check.h"
#include "choice_engine.h"
#include "game.h"
#include "hangup.h"
#include "language.h"
#include "platform_utils.h"
#include "utf8_path.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>
#include <memory>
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

void finish_program(ChoiceGame* game) {
    if (game != nullptr) {
        game->_finish_session("stopped");
        relko::SessionLogger& logger = *game->session_logger;
        if (logger.last_rows_went_elsewhere()) {
            std::cerr << "보람닢: the session log " << relko::path_to_utf8(logger.log_file())
                      << " could not be written; the rows went to "
                      << relko::path_to_utf8(logger.last_written_file()) << std::endl;
        }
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
    SDL_Quit();
}

int run_desktop() {
    print_banner();
    if (const auto message = missing_assets_message(resource_base_dir())) {
        // Windows shows no console: the box is what the player sees there.
        std::cerr << *message << std::endl;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, std::string(GAME_TITLE).c_str(),
                                 message->c_str(), nullptr);
        SDL_Quit();
        return 1;
    }
    install_hangup_as_quit();
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>();
        // Sessions an earlier run could not finish become their rows first.
        game->session_logger->recover();
        game->run();
    } catch (...) {
        // Whatever ended the loop, the clean-up below still saves the session.
    }
    try {
        finish_program(game.get());
    } catch (...) {
    }
    game.reset();
    TTF_Quit();
    return 0;
}

}  // namespace boramnip

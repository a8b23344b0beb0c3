/*
 * Chooses the session log that the records screen shows and passes it on with today's date. With
 * several players it also pairs each name with that player's own log, so that the records can
 * cover everyone.
 */
#include "sdl/log_records_reader.h"

#include "records/records_view.h"
#include "shared/session_log_folders.h"

#include <filesystem>
#include <vector>

namespace boramnip {

RecordsShown LogRecordsReader::read_for(std::string_view player) {
    const relko::SessionLogger& log = recorder_.logger();
    const std::filesystem::path shown =
        log.last_rows_went_elsewhere() ? log.last_written_file() : log.log_file();
    // Stays empty when there is no player list or only one player in it; the list is filled only
    // from two players up.
    std::vector<PlayerLog> everyone;
    if (players_ != nullptr) {
        const Roster roster = players_->roster();
        if (roster.players().size() > 1) {
            for (const Player& one : roster.players()) {
                const relko::SessionLogPlace place = players_->log_place(one.id);
                // The one who plays: the log their own screen reads, the
                // fallback folder's while their rows go there.
                everyone.push_back(
                    {one.name, one.name == player
                                   ? shown
                                   : relko::SessionLogFolders(players_->folders().game_key(), place)
                                         .log_file_in(place.dir)});
            }
        }
    }
    return read_records_shown(shown, local_today(), player, everyone);
}

}  // namespace boramnip

// The players on a device kept in files beside the session log (see
// shared/player_folders.h for where): the roster file, each player's
// folder with their log, journals and progress, and the folders of removed
// players moved aside. Every change of the roster is made by one program
// at a time (a lock beside it), read anew under the lock and written as the
// journal is: a new file, flushed, renamed over. Nothing is ever followed
// through a link or written over one, and no log is deleted or left out:
// a player's folder that the roster lacks (a roster damaged, lost or put
// back from an old copy) gets its player listed again, under the name the
// game gives, and a damaged roster is copied aside before it is replaced.
#pragma once

#include "content/roster_store.h"
#include "shared/log_file_io.h"
#include "shared/player_folders.h"
#include "shared/shared_session_logger.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace boramnip {

class PlayerFiles final : public RosterStore {
  public:
    // `also_moved`: names of files beside the first player's log that go
    // with it when that player is removed (the records report).
    PlayerFiles(std::string game_key, relko::SessionLogPlace place,
                std::vector<std::string> also_moved = {},
                std::shared_ptr<const relko::SessionClock> clock = relko::system_session_clock());

    std::size_t recover_sessions() override;
    Roster roster() override;
    RosterChange add_player(std::string_view typed_name) override;
    std::optional<RosterProblem> rename_player(PlayerId player,
                                               std::string_view typed_name) override;
    RemovedPlayer remove_player(PlayerId player) override;
    std::optional<LevelReached> level_reached(PlayerId player) override;
    std::unique_ptr<relko::SessionLogger> session_log(
        PlayerId player, std::shared_ptr<const relko::SessionClock> clock) override;

    // Where the log of `player` goes. A link or a file standing in the
    // place of their folder is never followed: their rows go to the
    // fallback folder instead.
    relko::SessionLogPlace log_place(PlayerId player) const;
    const relko::PlayerFolders& folders() const { return folders_; }
    // The copies of damaged rosters this store kept aside, for the console.
    const std::vector<std::filesystem::path>& kept_aside() const { return kept_aside_; }

  private:
    enum class FileState { kept, missing, damaged, blocked };
    // The roster as the files give it.
    struct Look {
        Roster roster;
        FileState state = FileState::missing;
        // The roster differs from the file: players listed again from their
        // folders, rows left out, or a device's first roster.
        bool differs = false;
        std::string damaged_text;
    };
    Look look() const;
    // Held while the roster is read and changed; nothing when another
    // program keeps it too long.
    std::optional<relko::log_io::HeldLock> take_roster_lock() const;
    // Writes `roster` over the file `look` read, keeping a damaged file's
    // copy aside first; false when it cannot (nothing changed then).
    bool save(const Roster& roster, const Look& look);
    bool keep_aside(const std::string& text);
    // Who the note in a folder moved aside (and maybe back) names.
    std::optional<Player> note_in(const std::filesystem::path& dir) const;
    // Whether the first player's log or progress is there, in either folder.
    bool first_player_has_files() const;
    // Another copy of the game holds a session of `player` open.
    bool in_play(PlayerId player) const;
    void note_level(PlayerId player, LevelReached reached) override;
    relko::LogTime now() const;

    struct Moved {
        std::filesystem::path from;
        std::filesystem::path to;
    };
    // The player's folders (the first player's files) moved aside, or
    // nothing when one move failed (and the others were put back).
    std::optional<std::vector<Moved>> move_aside(PlayerId player);
    // Nothing when one failed; an empty move when they had none there.
    std::optional<Moved> move_first_players_files(const std::filesystem::path& dir,
                                                  std::string_view day);
    void put_back(PlayerId player, const std::vector<Moved>& moved);

    relko::PlayerFolders folders_;
    std::vector<std::string> also_moved_;
    std::shared_ptr<const relko::SessionClock> clock_;
    std::vector<std::filesystem::path> kept_aside_;
};

}  // namespace boramnip

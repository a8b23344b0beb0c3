// Where the players on a device, how far each got and each one's session
// log are kept, as the application reads and changes them: it knows no
// files. The desktop keeps them in files beside the log (PlayerFiles,
// platform); a test or another build can stand in.
#pragma once

#include "content/player_progress.h"
#include "content/roster.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace relko {
class SessionClock;
class SessionLogger;
}  // namespace relko

namespace boramnip {

// A player removed, or why not.
struct RemovedPlayer {
    std::optional<RosterProblem> problem;
    // Where their log was moved (README names the place); empty when they
    // had none. For the console: a screen says only that it was kept.
    std::string moved_to;
    bool ok() const { return !problem; }
};

class RosterStore {
  public:
    virtual ~RosterStore() = default;

    // Turns the sessions that earlier runs left open into their rows, each
    // in its own player's log: at start, before anything else. Returns how
    // many rows. Never raises.
    virtual std::size_t recover_sessions() = 0;

    // The players as kept now (another copy of the game may have changed
    // them since the last look).
    virtual Roster roster() = 0;
    virtual RosterChange add_player(std::string_view typed_name) = 0;
    virtual std::optional<RosterProblem> rename_player(PlayerId player,
                                                       std::string_view typed_name) = 0;
    // Never deletes a log: the player's is moved aside.
    virtual RemovedPlayer remove_player(PlayerId player) = 0;

    // How far the player's last game got; nothing before their first.
    virtual std::optional<LevelReached> level_reached(PlayerId player) = 0;
    // Noted as a level starts and as it is finished. Never raise: a note
    // that cannot be kept costs only the offer to go on.
    void level_started(PlayerId player, int level_index) {
        note_level(player, {level_index, false});
    }
    void level_finished(PlayerId player, int level_index) {
        note_level(player, {level_index, true});
    }

    // The session log of `player`, in their own place.
    virtual std::unique_ptr<relko::SessionLogger> session_log(
        PlayerId player, std::shared_ptr<const relko::SessionClock> clock) = 0;

  protected:
    // How far the player got, kept in their own place.
    virtual void note_level(PlayerId player, LevelReached reached) = 0;
};

}  // namespace boramnip

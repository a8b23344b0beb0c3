// The players on one device and the rules of changing them, as a value:
// where it is kept (a file beside the logs, the browser's store) is the
// business of a RosterStore. A device starts with one player, the first,
// whose log is the log the game has always written; every player has a
// number that never changes, a name no other player has and a colour of
// their own.
#pragma once

#include "content/roster_problem.h"
#include "shared/player_folders.h"
#include "shared/session_log_schema.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// A player's number: given once, never changed or given to another.
using PlayerId = relko::PlayerNumber;
using relko::kFirstPlayer;

struct Player {
    PlayerId id = 0;
    std::string name;
    // Local wall time, as the log's stamps.
    relko::LogTime added_at{};
    // The player's colour: its place in PLAYER_COLORS.
    int color = 0;
    friend bool operator==(const Player&, const Player&) = default;
};

// A change that made a player, or why it did not.
struct RosterChange {
    PlayerId player = 0;
    std::optional<RosterProblem> problem;
    bool ok() const { return !problem; }
};

class Roster {
  public:
    // A device's first start: the first player alone, with the name the
    // game gives them until they change it.
    static Roster first_start(relko::LogTime now);

    // Players as they were kept, and the number the next new player gets
    // (at least one past every number in use or kept aside), their names
    // tidied. A player that breaks a rule (a number given twice, a name
    // that is not a name or is another's) is left out; `left_out` counts
    // them.
    static Roster from_kept(std::vector<Player> kept, PlayerId next_id, int& left_out);

    // In the order of their numbers.
    const std::vector<Player>& players() const { return players_; }
    std::size_t size() const { return players_.size(); }
    const Player* find(PlayerId player) const;
    PlayerId next_id() const { return next_id_; }

    // A new player of the typed name, numbered next, in the colour fewest
    // players have.
    RosterChange add(std::string_view typed_name, relko::LogTime now);
    // Lists `player` again (a folder of theirs was found that the list
    // lacked): as `known` says when it names them and its name is usable
    // and free, else under the name the game gives. Nothing when already
    // listed.
    void list_again(PlayerId player, relko::LogTime now, const std::optional<Player>& known = {});
    std::optional<RosterProblem> rename(PlayerId player, std::string_view typed_name);
    // The last player cannot go: a device always has one.
    std::optional<RosterProblem> remove(PlayerId player);

    // The order of the chooser's buttons: by name (가나다, Latin letters
    // without case), so that a name is found among fifty.
    std::vector<PlayerId> chooser_order() const;

    friend bool operator==(const Roster&, const Roster&) = default;

  private:
    Roster() = default;
    // Whether another player than `except` has this name.
    bool name_taken(std::string_view name, PlayerId except) const;
    int least_used_color() const;
    // The game's name for `player`, unlike any other player's.
    std::string given_name(PlayerId player) const;

    std::vector<Player> players_;
    PlayerId next_id_ = kFirstPlayer + 1;
};

}  // namespace boramnip

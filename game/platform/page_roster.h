// The players on a device kept by the page (the browser build): their
// names and how far each got in small texts under names of their own
// (PageKeys, read at once), each player's log in the page's add-only store
// (PageStore over PageLogStorage). Every player has names of their own,
//   <game>_players/<id>/player    the roster's row of the player (its CSV
//                                 form, header and one row)
//   <game>_players/<id>/progress  how far their last game got (the
//                                 progress file's form)
//   <game>_players/<id>/removed   when they were removed
// so that two tabs that add, rename or remove different players never
// write the same name and lose none; a new player's number is a random
// step past the largest, so that two tabs adding at the same instant do
// not take the same. A text that cannot be read is passed
// over (its number stays taken), never a crash. A removed player keeps
// their log and their row: only the mark is added.
#pragma once

#include "content/roster_store.h"
#include "platform/page_keys.h"
#include "platform/page_log_storage.h"
#include "shared/session_log_schema.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace relko {
class SessionClock;
}

namespace boramnip {

// The name of the page's log of `player`: the first player's is the log
// the page kept before there were players (kFirstPlayerLog), each other's
// "<game>_players/<id>", as their folder is named on the desktop.
std::string page_log_name(std::string_view game_key, PlayerId player);

class PageRoster final : public RosterStore {
  public:
    PageRoster(std::string game_key, PageKeys& keys, PageLogStorage& log,
               std::shared_ptr<const relko::SessionClock> clock);

    std::size_t recover_sessions() override;
    Roster roster() override;
    RosterChange add_player(std::string_view typed_name) override;
    std::optional<RosterProblem> rename_player(PlayerId player,
                                               std::string_view typed_name) override;
    // `moved_to` is the name of the player's log in the page's store,
    // which stays as it was.
    RemovedPlayer remove_player(PlayerId player) override;
    std::optional<LevelReached> level_reached(PlayerId player) override;
    std::unique_ptr<relko::SessionLogger> session_log(
        PlayerId player, std::shared_ptr<const relko::SessionClock> clock) override;

    // The name of `player`'s text of `kind` ("player", "progress", "removed").
    std::string key_of(PlayerId player, std::string_view kind) const;

  private:
    // The players' texts as read: the rows that could be read, who was
    // removed, whose row has a text at all, and the largest number taken.
    struct Texts {
        std::vector<Player> kept;
        std::set<PlayerId> removed;
        std::set<PlayerId> present;
        PlayerId largest = kFirstPlayer;
    };
    // The roster as the page's texts give it.
    struct Look {
        Roster roster;
        // Whose row has a text at all, read or not: one that cannot be read
        // is never written over but by a change of that player.
        std::set<PlayerId> present;
    };
    Texts read_texts() const;
    Look look() const;
    // The roster of `texts`, a new player to be given `next`.
    Look listed(Texts texts, PlayerId next) const;
    bool store_player(const Roster& roster, PlayerId player);
    void note_level(PlayerId player, LevelReached reached) override;
    relko::LogTime now() const;

    std::string game_key_;
    std::string prefix_;
    PageKeys& keys_;
    PageLogStorage& log_;
    std::shared_ptr<const relko::SessionClock> clock_;
};

}  // namespace boramnip

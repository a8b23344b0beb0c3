// A RosterStore in memory for tests of what uses one: the roster's own
// rules, progress per player, and each player's session rows kept apart.
#pragma once

#include "content/roster_store.h"
#include "shared/shared_session_logger.h"

#include <map>
#include <memory>
#include <string>

namespace boramnip::testing {

// Changes go through a real Roster, so its rules apply, while levels and rows sit in maps by
// player. Each log is a string shared between the store and the loggers it hands out, so a test
// sees rows as soon as they are added.
class FakeRosterStore final : public RosterStore {
  public:
    // The one `now` dates both the first roster and every player added later, so no result depends
    // on a clock.
    explicit FakeRosterStore(relko::LogTime now = {})
        : now_(now), roster_(Roster::first_start(now)) {}

    std::size_t recover_sessions() override { return 0; }
    Roster roster() override { return roster_; }
    RosterChange add_player(std::string_view typed_name) override {
        if (refuse_changes) {
            return {0, RosterProblem::cannot_save};
        }
        return roster_.add(typed_name, now_);
    }
    std::optional<RosterProblem> rename_player(PlayerId player,
                                               std::string_view typed_name) override {
        if (refuse_changes) {
            return RosterProblem::cannot_save;
        }
        return roster_.rename(player, typed_name);
    }
    RemovedPlayer remove_player(PlayerId player) override {
        if (refuse_changes) {
            return {RosterProblem::cannot_save, {}};
        }
        // The roster decides first: if it refuses the removal, the player's rows and level stay as
        // they were.
        if (const auto problem = roster_.remove(player)) {
            return {problem, {}};
        }
        // Goes through log_of so that a player without any session still leaves an empty log, not
        // a null pointer. The string itself is kept, so rows from a logger still open land among
        // the removed ones. Removing player 3 returns "removed/3", a label only; no folder is
        // made.
        removed_rows_[player] = log_of(player);
        rows_.erase(player);
        progress_.erase(player);
        return {std::nullopt, "removed/" + std::to_string(player)};
    }
    std::optional<LevelReached> level_reached(PlayerId player) override {
        // A player has no entry until note_level is first called, and gets nullopt until then.
        const auto found = progress_.find(player);
        return found == progress_.end() ? std::nullopt : std::optional(found->second);
    }
    void note_level(PlayerId player, LevelReached reached) override { progress_[player] = reached; }
    std::unique_ptr<relko::SessionLogger> session_log(
        PlayerId player, std::shared_ptr<const relko::SessionClock> clock) override {
        // Rows takes its own share of the string, so all sessions of one player add to the same
        // text, and a logger can outlive the map entry.
        return std::make_unique<relko::SessionLogger>("g", std::make_unique<Rows>(log_of(player)),
                                                      std::move(clock));
    }

    // The rows each player's log holds, and those of removed players.
    const std::string& rows_of(PlayerId player) { return *log_of(player); }
    std::string removed_rows_of(PlayerId player) {
        const auto found = removed_rows_.find(player);
        return found == removed_rows_.end() ? std::string() : *found->second;
    }
    // Every change refused as a store that cannot write would.
    bool refuse_changes = false;

  private:
    // A player's log: rows added, nothing lasting beyond the fake.
    class Rows final : public relko::SessionStore {
      public:
        explicit Rows(std::shared_ptr<std::string> rows) : rows_(std::move(rows)) {}
        std::string open() override { return {}; }
        // The journal's text is dropped; only the fact of a change is counted, from zero for each
        // Rows.
        void keep_journal(std::string_view) override { ++changes_; }
        void end_journal() override { ++changes_; }
        std::string add_rows(std::string_view rows) override {
            *rows_ += rows;
            ++changes_;
            return {};
        }
        std::size_t recover() override { return 0; }
        std::size_t changes() const override { return changes_; }

      private:
        std::shared_ptr<std::string> rows_;
        std::size_t changes_ = 0;
    };

    // Makes the log on first use, so the pointer returned is not null. The reference is to the
    // map's own slot, which other players' entries do not move but erasing this player ends.
    std::shared_ptr<std::string>& log_of(PlayerId player) {
        auto& log = rows_[player];
        if (!log) {
            log = std::make_shared<std::string>();
        }
        return log;
    }

    relko::LogTime now_;
    Roster roster_;
    std::map<PlayerId, std::shared_ptr<std::string>> rows_;
    std::map<PlayerId, std::shared_ptr<std::string>> removed_rows_;
    std::map<PlayerId, LevelReached> progress_;
};

}  // namespace boramnip::testing

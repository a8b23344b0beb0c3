#include "platform/page_roster.h"

#include "content/rng.h"
#include "platform/page_store.h"
#include "platform/progress_file.h"
#include "platform/roster_file.h"
#include "shared/shared_session_logger.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

namespace boramnip {

namespace {

constexpr std::string_view kPlayerKey = "player";
constexpr std::string_view kProgressKey = "progress";
constexpr std::string_view kRemovedKey = "removed";
// How far past the largest number a new player's may land: two tabs adding
// at once pick the same one once in this many times; a page runs out of
// numbers only after thousands of players (the steps average half of it).
constexpr PlayerId kNumberSpread = PlayerId{1} << 20;

// "<id>/<kind>" after the prefix: the id a number from 1, written as the
// game writes it (no sign, no leading zero).
struct KeyName {
    PlayerId player = 0;
    std::string_view kind;
};

std::optional<KeyName> read_key_name(std::string_view rest) {
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0 || rest.front() == '0') {
        return std::nullopt;
    }
    PlayerId player = 0;
    const char* const end = rest.data() + slash;
    const auto [stop, error] = std::from_chars(rest.data(), end, player);
    if (error != std::errc() || stop != end || player < kFirstPlayer) {
        return std::nullopt;
    }
    return KeyName{player, rest.substr(slash + 1)};
}

}  // namespace

std::string page_log_name(std::string_view game_key, PlayerId player) {
    if (player == kFirstPlayer) {
        return std::string(kFirstPlayerLog);
    }
    return std::string(game_key) + "_players/" + std::to_string(player);
}

PageRoster::PageRoster(std::string game_key, PageKeys& keys, PageLogStorage& log,
                       std::shared_ptr<const relko::SessionClock> clock)
    : game_key_(std::move(game_key)),
      prefix_(game_key_ + "_players/"),
      keys_(keys),
      log_(log),
      clock_(clock ? std::move(clock) : relko::system_session_clock()) {}

relko::LogTime PageRoster::now() const {
    return relko::LogTime{
        std::chrono::floor<std::chrono::seconds>(clock_->local_now()).time_since_epoch()};
}

std::string PageRoster::key_of(PlayerId player, std::string_view kind) const {
    return prefix_ + std::to_string(player) + "/" + std::string(kind);
}

PageRoster::Texts PageRoster::read_texts() const {
    Texts texts;
    std::vector<Player>& kept = texts.kept;
    std::set<PlayerId>& removed = texts.removed;
    PlayerId& largest = texts.largest;
    for (const std::string& name : keys_.names(prefix_)) {
        const auto key = read_key_name(std::string_view(name).substr(prefix_.size()));
        if (!key) {
            continue;
        }
        // A number with any text of its own stays taken, read or not.
        largest = std::max(largest, key->player);
        if (key->kind == kRemovedKey) {
            removed.insert(key->player);
        } else if (key->kind == kPlayerKey) {
            texts.present.insert(key->player);
            const auto text = keys_.get(name);
            const RosterFileRows rows = text ? read_roster_file(*text) : RosterFileRows{{}, false};
            if (rows.whole && rows.players.size() == 1 && rows.players.front().id == key->player) {
                kept.push_back(rows.players.front());
            }
        }
    }
    std::erase_if(kept, [&removed](const Player& p) { return removed.contains(p.id); });
    std::sort(kept.begin(), kept.end(),
              [](const Player& a, const Player& b) { return a.id < b.id; });
    return texts;
}

PageRoster::Look PageRoster::look() const {
    Texts texts = read_texts();
    // Past the largest number only when there is one left (a text under
    // the largest number there is takes it): the roster gives no more.
    const PlayerId next = texts.largest < std::numeric_limits<PlayerId>::max()
                              ? texts.largest + 1
                              : std::numeric_limits<PlayerId>::max();
    return listed(std::move(texts), next);
}

PageRoster::Look PageRoster::listed(Texts texts, PlayerId next) const {
    const std::vector<Player>& kept = texts.kept;
    const std::set<PlayerId>& removed = texts.removed;
    Look found{Roster::first_start(now()), std::move(texts.present)};
    int left_out = 0;
    found.roster = Roster::from_kept(kept, next, left_out);
    const relko::LogTime time = now();
    for (const Player& player : kept) {
        // Left out (two tabs gave the same name at once): listed again
        // under a name of the game's, so that their log stays in view.
        found.roster.list_again(player.id, time, player);
    }
    // The first player is the log the page kept before there were players:
    // listed until they are removed, whether or not their row is written.
    if (!removed.contains(kFirstPlayer) || found.roster.size() == 0) {
        found.roster.list_again(kFirstPlayer, time);
    }
    return found;
}

bool PageRoster::store_player(const Roster& roster, PlayerId player) {
    const Player* const kept = roster.find(player);
    return kept != nullptr && keys_.set(key_of(player, kPlayerKey), roster_file_text({*kept}));
}

Roster PageRoster::roster() {
    return look().roster;
}

RosterChange PageRoster::add_player(std::string_view typed_name) {
    // Two tabs adding at the same instant have read the same texts, and the
    // page's storage has no claim that only one of them can win: the number
    // one past the largest would be the same in both, and the later row
    // would replace the earlier while both players' sessions went to one
    // log. A random step past the largest (the game's one random source,
    // started unpredictably in every tab) gives the two tabs different
    // numbers but for a chance of one in kNumberSpread; the numbers stay
    // in the order players came, and a number is never given twice.
    Texts texts = read_texts();
    // The largest number itself is never given: the roster counts one past
    // every number it lists.
    constexpr PlayerId kLast = std::numeric_limits<PlayerId>::max() - 1;
    if (texts.largest >= kLast) {
        return {0, RosterProblem::cannot_save};
    }
    const PlayerId room = std::min(kNumberSpread, kLast - texts.largest);
    const PlayerId next = texts.largest + 1 + random_int(0, room - 1);
    Look found = listed(std::move(texts), next);
    const RosterChange change = found.roster.add(typed_name, now());
    if (!change.ok()) {
        return change;
    }
    // The first player's row too, the first time: they keep the name and
    // the day they were first listed under.
    if (found.roster.find(kFirstPlayer) != nullptr && !found.present.contains(kFirstPlayer) &&
        !store_player(found.roster, kFirstPlayer)) {
        return {0, RosterProblem::cannot_save};
    }
    if (!store_player(found.roster, change.player)) {
        return {0, RosterProblem::cannot_save};
    }
    return change;
}

std::optional<RosterProblem> PageRoster::rename_player(PlayerId player,
                                                       std::string_view typed_name) {
    Look found = look();
    if (const auto problem = found.roster.rename(player, typed_name)) {
        return problem;
    }
    if (!store_player(found.roster, player)) {
        return RosterProblem::cannot_save;
    }
    return std::nullopt;
}

RemovedPlayer PageRoster::remove_player(PlayerId player) {
    Look found = look();
    const Player* const leaving = found.roster.find(player);
    if (leaving == nullptr) {
        return {RosterProblem::no_such_player, {}};
    }
    const Player kept = *leaving;
    if (const auto problem = found.roster.remove(player)) {
        return {problem, {}};
    }
    // Their row stays, so that whoever reads the texts knows whose log it
    // is; a first player never written gets theirs now.
    if (!found.present.contains(player) &&
        !keys_.set(key_of(player, kPlayerKey), roster_file_text({kept}))) {
        return {RosterProblem::cannot_save, {}};
    }
    if (!keys_.set(key_of(player, kRemovedKey), relko::log_time_text(now()))) {
        return {RosterProblem::cannot_save, {}};
    }
    return {std::nullopt, page_log_name(game_key_, player)};
}

std::optional<LevelReached> PageRoster::level_reached(PlayerId player) {
    const auto text = keys_.get(key_of(player, kProgressKey));
    const auto noted = text ? read_progress_file(*text) : std::nullopt;
    if (!noted) {
        return std::nullopt;
    }
    return noted->reached;
}

void PageRoster::note_level(PlayerId player, LevelReached reached) {
    // A storage that refuses costs only the offer to go on.
    keys_.set(key_of(player, kProgressKey), progress_file_text({reached, now()}));
}

std::unique_ptr<relko::SessionLogger> PageRoster::session_log(
    PlayerId player, std::shared_ptr<const relko::SessionClock> clock) {
    return std::make_unique<relko::SessionLogger>(
        game_key_, std::make_unique<PageStore>(game_key_, log_, page_log_name(game_key_, player)),
        std::move(clock));
}

std::size_t PageRoster::recover_sessions() {
    // The page recovers every log's open sessions at once; the first
    // player's store also carries over the log the page kept before.
    PageStore first(game_key_, log_, std::string(kFirstPlayerLog));
    return first.recover();
}

}  // namespace boramnip

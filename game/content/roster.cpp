/*
 * Keeps the player list sorted by number, with each name's key unique and each colour an index
 * into PLAYER_COLORS. Kept data enters through from_kept, which tidies, sorts and filters it;
 * later changes go through add, list_again, rename and remove, which check everything before
 * touching the list. Names are compared by name_key, so two spellings with one key count as the
 * same name. next_id_ stays above every listed number and is never lowered.
 */
#include "content/roster.h"

#include "content/constants.h"
#include "content/language.h"
#include "content/player_name.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace boramnip {

Roster Roster::first_start(relko::LogTime now) {
    Roster roster;
    roster.players_.push_back({kFirstPlayer, std::string(PLAYER_TEXTS.first_player_name), now, 0});
    return roster;
}

Roster Roster::from_kept(std::vector<Player> kept, PlayerId next_id, int& left_out) {
    Roster roster;
    left_out = 0;
    // Sorting first puts equal numbers side by side, so comparing with the last accepted player is
    // enough to find a repeat. Being stable, it lets the earlier usable entry win.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Player& a, const Player& b) { return a.id < b.id; });
    std::set<std::string> keys;
    for (Player& player : kept) {
        // A name tidied anew (edited by hand, spaces at its ends) stays.
        TidiedName tidied = tidy_player_name(player.name);
        const bool usable = player.id >= kFirstPlayer && !tidied.problem && player.color >= 0 &&
                            player.color < static_cast<int>(PLAYER_COLORS.size()) &&
                            (roster.players_.empty() || roster.players_.back().id != player.id);
        // The key is inserted only for an otherwise usable player, so one left out for its number
        // or colour does not block its name for a later entry.
        if (!usable || !keys.insert(name_key(tidied.name)).second) {
            ++left_out;
            continue;
        }
        player.name = std::move(tidied.name);
        roster.players_.push_back(std::move(player));
    }
    roster.next_id_ = std::max(next_id, kFirstPlayer + 1);
    if (!roster.players_.empty()) {
        roster.next_id_ = std::max(roster.next_id_, roster.players_.back().id + 1);
    }
    return roster;
}

// The pointer leads into players_, so adding, listing again or removing a player can invalidate
// it.
const Player* Roster::find(PlayerId player) const {
    const auto found = std::find_if(players_.begin(), players_.end(),
                                    [player](const Player& p) { return p.id == player; });
    return found != players_.end() ? &*found : nullptr;
}

bool Roster::name_taken(std::string_view name, PlayerId except) const {
    const std::string key = name_key(name);
    return std::any_of(players_.begin(), players_.end(),
                       [&](const Player& p) { return p.id != except && name_key(p.name) == key; });
}

// Uses the colours as array indexes without a check, relying on from_kept and list_again to refuse
// those out of range. On a tie the lowest index wins: uses of 1, 0, 0 give colour 1.
int Roster::least_used_color() const {
    std::array<int, PLAYER_COLORS.size()> uses{};
    for (const Player& p : players_) {
        ++uses[static_cast<std::size_t>(p.color)];
    }
    return static_cast<int>(std::min_element(uses.begin(), uses.end()) - uses.begin());
}

std::string Roster::given_name(PlayerId player) const {
    std::string name = player == kFirstPlayer ? std::string(PLAYER_TEXTS.first_player_name)
                                              : with_number(PLAYER_TEXTS.found_player_name, player);
    // Taken (a player chose it as their own): the number tells them apart.
    for (int more = 2; name_taken(name, player); ++more) {
        // Each try differs only in its last number, 2, 3 and so on, so the loop ends once it
        // passes the names in use. The first player also falls back to the numbered name here.
        name = with_number(PLAYER_TEXTS.found_player_name, player) + " " + std::to_string(more);
    }
    return name;
}

RosterChange Roster::add(std::string_view typed_name, relko::LogTime now) {
    TidiedName tidied = tidy_player_name(typed_name);
    if (tidied.problem) {
        return {0, tidied.problem};
    }
    if (name_taken(tidied.name, 0)) {
        return {0, RosterProblem::name_taken};
    }
    // The number is taken only after the name has passed, so a refused name uses none up. It
    // exceeds every listed number, so appending keeps the order.
    const PlayerId id = next_id_++;
    players_.push_back({id, std::move(tidied.name), now, least_used_color()});
    return {id, std::nullopt};
}

void Roster::list_again(PlayerId player, relko::LogTime now, const std::optional<Player>& known) {
    if (player < kFirstPlayer || find(player) != nullptr) {
        return;
    }
    Player listed{player, given_name(player), now, least_used_color()};
    const TidiedName known_name = known ? tidy_player_name(known->name) : TidiedName{};
    // The known record is taken whole, with its date and colour, or not at all: a colour out of
    // range discards its name too.
    if (known && known->id == player && !known_name.problem &&
        !name_taken(known_name.name, player) && known->color >= 0 &&
        known->color < static_cast<int>(PLAYER_COLORS.size())) {
        listed = *known;
        listed.name = known_name.name;
    }
    // Inserting before the first higher number keeps the list sorted; with none higher, the player
    // goes last.
    const auto at = std::find_if(players_.begin(), players_.end(),
                                 [player](const Player& p) { return p.id > player; });
    players_.insert(at, std::move(listed));
    // Listing player 7 while the next number is 5 raises it to 8, so that add cannot give out 7
    // again.
    next_id_ = std::max(next_id_, player + 1);
}

std::optional<RosterProblem> Roster::rename(PlayerId player, std::string_view typed_name) {
    const auto found = std::find_if(players_.begin(), players_.end(),
                                    [player](const Player& p) { return p.id == player; });
    if (found == players_.end()) {
        return RosterProblem::no_such_player;
    }
    TidiedName tidied = tidy_player_name(typed_name);
    if (tidied.problem) {
        return tidied.problem;
    }
    // The player is excepted from the check, so they can change their name to another spelling
    // with the same key.
    if (name_taken(tidied.name, player)) {
        return RosterProblem::name_taken;
    }
    found->name = std::move(tidied.name);
    return std::nullopt;
}

std::optional<RosterProblem> Roster::remove(PlayerId player) {
    const auto found = std::find_if(players_.begin(), players_.end(),
                                    [player](const Player& p) { return p.id == player; });
    if (found == players_.end()) {
        return RosterProblem::no_such_player;
    }
    if (players_.size() == 1) {
        return RosterProblem::last_player;
    }
    players_.erase(found);
    return std::nullopt;
}

std::vector<PlayerId> Roster::chooser_order() const {
    std::vector<std::pair<std::string, PlayerId>> keyed;
    keyed.reserve(players_.size());
    for (const Player& p : players_) {
        keyed.emplace_back(name_key(p.name), p.id);
    }
    // UTF-8's byte order is the characters' order, and Hangul's syllables
    // stand in 가나다 order.
    std::sort(keyed.begin(), keyed.end());
    std::vector<PlayerId> order;
    order.reserve(keyed.size());
    for (const auto& [key, id] : keyed) {
        order.push_back(id);
    }
    return order;
}

}  // namespace boramnip

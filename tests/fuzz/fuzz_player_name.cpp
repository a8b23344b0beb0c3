// A player's name from arbitrary bytes: a name the rules take is kept as
// it is when tidied again (a stored name never reads back as damaged),
// counts 1 to 12 characters, has no space at its ends, and comes back
// from the roster file whole, whatever commas, quotes or letters it holds.

#include "content/player_name.h"
#include "content/roster.h"
#include "platform/roster_file.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(bytes), size);
    const boramnip::TidiedName tidied = boramnip::tidy_player_name(typed);
    if (tidied.problem) {
        if (!tidied.name.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string& name = tidied.name;
    const boramnip::TidiedName again = boramnip::tidy_player_name(name);
    const int length = boramnip::visible_length(name);
    if (again.problem || again.name != name || length < boramnip::kShortestName ||
        length > boramnip::kLongestName || name.front() == ' ' || name.back() == ' ') {
        std::abort();
    }
    const boramnip::Player player{2, name, relko::LogTime{}, 1};
    const auto rows = boramnip::read_roster_file(boramnip::roster_file_text({player}));
    int left_out = 0;
    const boramnip::Roster roster = boramnip::Roster::from_kept(rows.players, 3, left_out);
    if (!rows.whole || rows.players.size() != 1 || !(rows.players[0] == player) || left_out != 0 ||
        roster.size() != 1) {
        std::abort();
    }
    return 0;
}

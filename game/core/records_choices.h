// The desktop records screen's buttons once the device has two players or
// more: "모두 보기" on a player's records; on the table of every player, its
// pages and the way back. Where the table's rows go is here too, because
// how many fit a page decides which page buttons there are.
#pragma once

#include "core/command.h"
#include "core/layout.h"
#include "shared/geometry.h"

#include <array>
#include <vector>

namespace boramnip {

class PlayView;

enum class RecordsChoice { Everyone, PreviousPage, NextPage, Back };

// The buttons in the order shown and focused (the keys' focus is an index
// into it); none on a device with one player.
std::vector<RecordsChoice> records_choices(const PlayView& view);
Command command_of(RecordsChoice choice);

// "모두 보기" on a player's records: in the top right corner beside the
// title where the screen is wide, over the keys' hint where it is upright.
relko::Rect everyone_button_rect(const Layout& layout);

// The table of every player: the columns' heads, a full page's rows, and
// the band of its buttons over the keys' hint.
struct EveryonePlaces {
    relko::Rect header;
    std::vector<relko::Rect> rows;
    relko::Rect button_band;
};
EveryonePlaces everyone_places(const Layout& layout);

// A row's (or the heads') four cells: the name, the last day played, the
// sessions this week, the latest session's share.
std::array<relko::Rect, 4> everyone_cells(const relko::Rect& row);

// How many pages the table of `players` takes (at least one).
int everyone_pages(const Layout& layout, int players);

}  // namespace boramnip

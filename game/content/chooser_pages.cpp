#include "content/chooser_pages.h"

#include <algorithm>
#include <cstdlib>

namespace boramnip {

ChooserPages::ChooserPages(int players, ChooserShape shape) : shape_(shape) {
    shape_.players_per_page = std::max(shape_.players_per_page, 1);
    players = std::max(players, 0);
    const int count =
        std::max(1, (players + shape_.players_per_page - 1) / shape_.players_per_page);
    // Pages of equal size (the first ones one more), not a full page and a
    // page of one: each page looks like the others.
    const int base = players / count;
    const int longer = players % count;
    int first = 0;
    for (int page = 0; page < count; ++page) {
        const int size = base + (page < longer ? 1 : 0);
        pages_.push_back({first, size});
        first += size;
    }
}

int ChooserPages::page_of(int place) const {
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        if (place < pages_[page].first + pages_[page].count) {
            return static_cast<int>(page);
        }
    }
    return static_cast<int>(pages_.size()) - 1;
}

bool ChooserPages::page_buttons_shown() const {
    return pages_.size() > 1 && static_cast<int>(pages_.size()) <= shape_.page_buttons;
}

int ChooserPages::presses_to(int place, int from_page) const {
    const int page = page_of(place);
    if (page == from_page) {
        return 1;
    }
    return page_buttons_shown() ? 2 : std::abs(page - from_page) + 1;
}

}  // namespace boramnip

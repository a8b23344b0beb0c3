// The chooser's pages ("누가 하시나요?"): the players' buttons, in the
// roster's chooser order, split into pages of equal size, with a button for
// each page when there is more than one, so that every player is one press
// away on the page shown and two from any other.
#pragma once

#include <vector>

namespace boramnip {

// How many player buttons one page holds, and how many page buttons fit
// beside them, in a layout.
struct ChooserShape {
    int players_per_page = 1;
    int page_buttons = 0;
};

// 1440x900: three columns of four, the page buttons in a row below.
inline constexpr ChooserShape LANDSCAPE_CHOOSER{12, 8};
// A phone held upright: two columns of four, large enough to tap, and the
// page buttons in two rows of four.
inline constexpr ChooserShape UPRIGHT_CHOOSER{8, 8};

struct ChooserPage {
    int first = 0;  // place in the chooser order of the page's first player
    int count = 0;
    friend bool operator==(const ChooserPage&, const ChooserPage&) = default;
};

class ChooserPages {
  public:
    ChooserPages(int players, ChooserShape shape);

    // At least one (empty without players).
    const std::vector<ChooserPage>& pages() const { return pages_; }
    // The page that shows the player at `place` in the chooser order.
    int page_of(int place) const;
    // One button for each page. When the pages outnumber the buttons there
    // is room for, "이전" and "다음" go one page at a time instead.
    bool page_buttons_shown() const;
    // Presses from the chooser showing `from_page` until the player at
    // `place` is chosen: their own button, after their page's if another
    // page shows.
    int presses_to(int place, int from_page) const;

  private:
    ChooserShape shape_;
    std::vector<ChooserPage> pages_;
};

}  // namespace boramnip

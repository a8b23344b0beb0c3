// The fonts a frame is drawn and measured with, one per type size, opened
// on first use and kept, so that a steady frame opens none.
#pragma once

#include "content/constants.h"
#include "shared/font.h"

#include <map>
#include <memory>

namespace boramnip {

class FontShelf {
  public:
    // The font of that pixel size (one without a face when no font file
    // can be opened at all).
    const relko::Font& font(int size);
    // Another screen's type: the fonts of other sizes are closed (opened
    // again when asked for), so that resizing a window keeps few fonts open.
    void keep_only(const FontSizes& sizes);
    // Forgets every font's measures and drawn texts; the fonts stay open.
    void clear_caches();

  private:
    std::map<int, std::unique_ptr<relko::Font>> fonts_;
};

}  // namespace boramnip

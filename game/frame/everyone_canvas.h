// The desktop records screen's "모두 보기": every player's row in a table of
// large rows, a page at a time, under the same heads as the page's table.
#pragma once

#include "frame/canvas_writer.h"
#include "frame/screen_canvas.h"
#include "records/records_view.h"

#include <vector>

namespace boramnip {

// The title, the heads, the rows of `page` (the last page when it is past
// the end) and the keys' hint; the buttons are painted with the others.
void add_everyone(CanvasWriter& out, const ScreenParts& parts, const std::vector<EveryoneRow>& rows,
                  int page);

}  // namespace boramnip

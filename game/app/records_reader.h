// The records the desktop's records screen shows, read through this port
// when the screen opens: the game itself knows no files.
#pragma once

#include "records/records_screen.h"

#include <string>
#include <string_view>

namespace boramnip {

class RecordsReader {
  public:
    virtual ~RecordsReader() = default;
    // The log as it is now, read (never written) for the screen.
    virtual RecordsShown read() = 0;
    // The same for `player`'s records, named ("" while the device has one
    // player): a reader that writes a report names them there too.
    virtual RecordsShown read_for(std::string_view player) {
        RecordsShown shown = read();
        shown.player = std::string(player);
        return shown;
    }
};

}  // namespace boramnip

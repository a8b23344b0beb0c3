// The records the desktop's records screen shows, read through this port
// when the screen opens: the game itself knows no files.
#pragma once

#include "records/records_screen.h"

namespace boramnip {

class RecordsReader {
  public:
    virtual ~RecordsReader() = default;
    // The log as it is now, read (never written) for the screen.
    virtual RecordsShown read() = 0;
};

}  // namespace boramnip

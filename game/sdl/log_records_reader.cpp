#include "sdl/log_records_reader.h"

#include "records/records_view.h"

namespace boramnip {

RecordsShown LogRecordsReader::read_for(std::string_view player) {
    const relko::SessionLogger& log = recorder_.logger();
    return read_records_shown(
        log.last_rows_went_elsewhere() ? log.last_written_file() : log.log_file(), local_today(),
        player);
}

}  // namespace boramnip

// The browser build's door to the records reader: the page hands over the
// bytes of a log (the stored one or a file the user chose) and gets the
// view's JSON back, in one call for the stored log, or in parts for a file,
// which the page reads a part per frame so that a large one never stops it.
// Only the browser build compiles it.
#ifdef __EMSCRIPTEN__

#include "records/records_view.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

std::string_view bytes_of(const char* bytes, int size) {
    return std::string_view(bytes, size > 0 && bytes ? static_cast<std::size_t>(size) : 0);
}

// The view's JSON, valid until the next call; the page copies it at once.
// The page draws without the summary's every day and week.
const char* view_json(const relko::SessionLogReading& reading) {
    static std::string json;
    json = boramnip::records_view_json(reading, boramnip::RecordsTotals::left_out);
    return json.c_str();
}

// The file being read in parts, if one is.
std::optional<relko::SessionLogReader>& file_reader() {
    static std::optional<relko::SessionLogReader> reader;
    return reader;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* boramnip_records_json(const char* bytes, int size) {
    return view_json(boramnip::read_records(bytes_of(bytes, size), boramnip::local_today()));
}

// A new file read in parts: begin, feed each part, end for the view's JSON.
// A reading begun anew drops the one before.
EMSCRIPTEN_KEEPALIVE void boramnip_records_begin() {
    file_reader().emplace(boramnip::records_query(boramnip::local_today()));
}

EMSCRIPTEN_KEEPALIVE void boramnip_records_feed(const char* bytes, int size) {
    if (file_reader()) {
        file_reader()->feed(bytes_of(bytes, size));
    }
}

EMSCRIPTEN_KEEPALIVE const char* boramnip_records_end() {
    if (!file_reader()) {
        return view_json(boramnip::read_records({}, boramnip::local_today()));
    }
    const relko::SessionLogReading reading = file_reader()->finish();
    // What the reading held goes back before the view is made.
    file_reader().reset();
    return view_json(reading);
}
}

#endif  // __EMSCRIPTEN__

// The browser build's door to the records reader: the page hands over the
// bytes of a log (the stored one or a file the user chose) and gets the
// view's JSON back. Only the browser build compiles it.
#ifdef __EMSCRIPTEN__

#include "records/records_view.h"

#include <emscripten.h>

#include <string>
#include <string_view>

extern "C" {

// The JSON stays valid until the next call; the page copies it at once.
EMSCRIPTEN_KEEPALIVE const char* boramnip_records_json(const char* bytes, int size) {
    static std::string json;
    const std::string_view csv(bytes, size > 0 && bytes ? static_cast<std::size_t>(size) : 0);
    json = boramnip::records_view_json(boramnip::read_records(csv, boramnip::local_today()));
    return json.c_str();
}
}

#endif  // __EMSCRIPTEN__

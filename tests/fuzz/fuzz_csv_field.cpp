// The log's CSV fields from arbitrary bytes: a record of such fields, read
// back with a reader that follows RFC 4180 to the letter, gives the same
// fields; a field is quoted exactly when it holds a comma, a quote, CR or LF.

#include "shared/session_row.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// One CRLF-terminated record (RFC 4180 section 2), or nothing if `text` is
// not exactly one such record.
std::optional<std::vector<std::string>> read_record(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        std::string field;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (true) {
                if (i >= text.size()) {
                    return std::nullopt;  // unterminated quotes
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') {
                    return std::nullopt;  // a quote inside an unquoted field
                }
                field += text[i++];
            }
        }
        fields.push_back(std::move(field));
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (text.compare(i, std::string::npos, "\r\n") == 0) {
            return fields;
        }
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    std::vector<std::string> fields;
    std::string record;
    const int count = data.ConsumeIntegralInRange(1, 12);
    for (int k = 0; k < count; ++k) {
        fields.push_back(k + 1 == count ? data.ConsumeRemainingBytesAsString()
                                        : data.ConsumeRandomLengthString(40));
        const std::string written = relko::csv_field(fields.back());
        const bool needs_quotes = fields.back().find_first_of(",\"\r\n") != std::string::npos;
        if (needs_quotes != (!written.empty() && written.front() == '"')) {
            std::abort();
        }
        if (k > 0) {
            record += ',';
        }
        record += written;
    }
    record += "\r\n";
    const auto read = read_record(record);
    if (!read || *read != fields) {
        std::abort();
    }
    return 0;
}

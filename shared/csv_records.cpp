#include "shared/csv_records.h"

namespace relko {

namespace {

bool ends_field(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

void CsvRecords::skip_line(std::size_t from) {
    const std::size_t eol = text_.find_first_of("\r\n", from);
    if (eol == std::string_view::npos) {
        pos_ = text_.size();
        return;
    }
    pos_ = eol + 1;
    if (text_[eol] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
    }
}

CsvRecord CsvRecords::next(std::vector<std::string>& fields) {
    fields.clear();
    if (pos_ >= text_.size()) {
        return CsvRecord::end;
    }
    const std::size_t record_start = pos_;
    const std::size_t n = text_.size();
    std::size_t i = pos_;
    while (true) {
        std::string& field = fields.emplace_back();
        if (i < n && text_[i] == '"') {
            ++i;
            while (true) {
                if (i >= n) {
                    // Never closed: most likely a damaged line rather than
                    // a field running to the end of the file.
                    skip_line(record_start);
                    return CsvRecord::malformed;
                }
                const std::size_t quote = text_.find('"', i);
                if (quote == std::string_view::npos) {
                    i = n;
                    continue;
                }
                field.append(text_.substr(i, quote - i));
                if (quote + 1 < n && text_[quote + 1] == '"') {
                    field += '"';
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            if (i < n && !ends_field(text_[i])) {
                skip_line(i);
                return CsvRecord::malformed;
            }
        } else {
            const std::size_t start = i;
            while (i < n && !ends_field(text_[i])) {
                if (text_[i] == '"') {
                    skip_line(i);
                    return CsvRecord::malformed;
                }
                ++i;
            }
            field.assign(text_.substr(start, i - start));
        }
        if (i < n && text_[i] == ',') {
            ++i;
            continue;
        }
        break;
    }
    if (i < n && text_[i] == '\r') {
        ++i;
        if (i < n && text_[i] == '\n') {
            ++i;
        }
    } else if (i < n && text_[i] == '\n') {
        ++i;
    }
    pos_ = i;
    return CsvRecord::read;
}

}  // namespace relko

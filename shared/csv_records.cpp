/*
 * Splits CSV text into records by moving one shared position through it. next() scans ahead with a
 * local index and moves the position only once a record is complete, or through skip_line() when
 * its quoting is broken. When the text is only a first part, running into its end inside a record
 * gives `incomplete` and leaves the position at the record's start, so the caller can read that
 * record again with more text behind it.
 */
#include "shared/csv_records.h"

#include <algorithm>

namespace relko {

namespace {

bool ends_field(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

bool CsvRecords::skip_line(std::size_t from) {
    const std::size_t eol = text_.find_first_of("\r\n", from);
    if (eol == std::string_view::npos) {
        if (more_follows_) {
            return false;
        }
        pos_ = text_.size();
        return true;
    }
    // A CR that ends the part may be the first half of a CR LF.
    if (text_[eol] == '\r' && cut_at(eol + 1)) {
        return false;
    }
    pos_ = eol + 1;
    if (text_[eol] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
    }
    return true;
}

CsvRecord CsvRecords::next(std::vector<std::string>& fields) {
    fields.clear();
    if (pos_ >= text_.size()) {
        return CsvRecord::end;
    }
    const std::size_t record_start = pos_;
    const std::size_t n = text_.size();
    const auto incomplete = [&fields] {
        fields.clear();
        return CsvRecord::incomplete;
    };
    const auto malformed_from = [&](std::size_t from) {
        return skip_line(from) ? CsvRecord::malformed : incomplete();
    };
    std::size_t i = pos_;
    while (true) {
        std::string& field = fields.emplace_back();
        if (i < n && text_[i] == '"') {
            // The limit counts from the opening quote, so a field that starts at offset 100 is
            // given up at 65636; the search for quotes below never looks past it.
            const std::size_t field_end = std::min(n, i + kLongestQuotedField);
            ++i;
            while (true) {
                if (i >= field_end) {
                    if (field_end < n || !more_follows_) {
                        // Never closed: most likely a damaged line rather
                        // than a field running on and on.
                        return malformed_from(record_start);
                    }
                    return incomplete();
                }
                const std::size_t quote = text_.substr(0, field_end).find('"', i);
                if (quote == std::string_view::npos) {
                    i = field_end;
                    continue;
                }
                field.append(text_.substr(i, quote - i));
                if (cut_at(quote + 1)) {
                    return incomplete();  // a closing quote, or the first of two
                }
                // Two quotes stand for one: "a""b" is read as a"b, in two appends around the added
                // quote.
                if (quote + 1 < n && text_[quote + 1] == '"') {
                    field += '"';
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            if (i < n && !ends_field(text_[i])) {
                // Skips from here, not from the record's start, since line ends inside the quoted
                // fields already read belong to this record.
                return malformed_from(i);
            }
        } else {
            const std::size_t start = i;
            while (i < n && !ends_field(text_[i])) {
                if (text_[i] == '"') {
                    return malformed_from(i);
                }
                ++i;
            }
            field.assign(text_.substr(start, i - start));
        }
        if (cut_at(i)) {
            return incomplete();
        }
        // After a comma another field is due even at the end of the text: a final `a,` gives `a`
        // and an empty field.
        if (i < n && text_[i] == ',') {
            ++i;
            continue;
        }
        break;
    }
    if (i < n && text_[i] == '\r') {
        ++i;
        if (cut_at(i)) {
            return incomplete();  // the LF of a CR LF may follow
        }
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

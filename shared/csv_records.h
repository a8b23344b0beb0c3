// CSV text read record by record: fields in double quotes may hold commas,
// quotes (written twice) and line ends; records end with CR LF, LF or a
// lone CR; the last one may lack its line end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

enum class CsvRecord {
    read,        // the fields of one record
    malformed,   // a record that breaks the quoting rules; its fields are not to be trusted
    incomplete,  // a record the text ends in, which the text after it may go on with
    end,         // no more text
};

// A quoted field not closed within this many bytes is taken for a damaged
// line (a stray quote), not for one field: so that a file read in parts
// never has to hold more than this of one record.
inline constexpr std::size_t kLongestQuotedField = 64 * 1024;

class CsvRecords {
  public:
    // `more_follows`: the text is the first part of a longer one. A record
    // that reaches its end might go on in the next part: it comes back as
    // `incomplete`, unread, and position() stays at its start.
    explicit CsvRecords(std::string_view text, bool more_follows = false)
        : text_(text), more_follows_(more_follows) {}

    // The next record into `fields` (cleared first). A malformed record is
    // passed over up to its line end, so one damaged line costs one record:
    // a quote left open does not swallow the rows after it.
    CsvRecord next(std::vector<std::string>& fields);

    // Where the next record starts.
    std::size_t position() const { return pos_; }

  private:
    // Moves past the line end that follows `from`, or to the end of the
    // text; false, not moving, when the line may go on in the next part.
    bool skip_line(std::size_t from);
    // Whether a record that reached `at` may go on in the next part.
    bool cut_at(std::size_t at) const { return more_follows_ && at >= text_.size(); }

    std::string_view text_;
    bool more_follows_ = false;
    std::size_t pos_ = 0;
};

}  // namespace relko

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
    read,       // the fields of one record
    malformed,  // a record that breaks the quoting rules; its fields are not to be trusted
    end,        // no more text
};

class CsvRecords {
  public:
    explicit CsvRecords(std::string_view text) : text_(text) {}

    // The next record into `fields` (cleared first). A malformed record is
    // passed over up to its line end, so one damaged line costs one record:
    // a quote left open does not swallow the rows after it.
    CsvRecord next(std::vector<std::string>& fields);

  private:
    // Moves past the line end that follows `from`, or to the end of the text.
    void skip_line(std::size_t from);

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace relko

// The summary of a session log as JSON, for the records view of the page
// and of the report file. Times as the log writes them, lengths in
// seconds; a missing value is null.
#pragma once

#include "shared/json_text.h"
#include "shared/session_log_reader.h"

#include <cstddef>

namespace relko {

// The most recent `recent_sessions` sessions go in whole, newest last;
// counts, days and weeks cover the whole log.
JsonValue session_summary_json(const SessionLogSummary& summary, std::size_t recent_sessions);

JsonValue session_row_json(const SessionRow& row);

}  // namespace relko

// The records of the session log the game writes, for the records screen.
#pragma once

#include "app/records_reader.h"
#include "app/session_log_recorder.h"

namespace boramnip {

class LogRecordsReader : public RecordsReader {
  public:
    explicit LogRecordsReader(const SessionLogRecorder& recorder) : recorder_(recorder) {}

    // The log as it is now: the fallback folder's when the last rows went
    // there, where the menu's note points the carer too. Writes the records
    // report beside it.
    RecordsShown read() override;

  private:
    const SessionLogRecorder& recorder_;
};

}  // namespace boramnip

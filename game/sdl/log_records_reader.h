// The records of the session log the game writes, for the records screen.
#pragma once

#include "app/records_reader.h"
#include "app/session_log_recorder.h"
#include "platform/player_files.h"

#include <string_view>

namespace boramnip {

class LogRecordsReader : public RecordsReader {
  public:
    explicit LogRecordsReader(const SessionLogRecorder& recorder) : recorder_(recorder) {}

    // The log as it is now: the fallback folder's when the last rows went
    // there, where the menu's note points the carer too. Writes the records
    // report beside it.
    RecordsShown read() override { return read_for({}); }
    // The report beside the log names `player` too, and, once the device
    // has more than one player, lists every player's log ("모두 보기").
    RecordsShown read_for(std::string_view player) override;
    // The players whose logs the report lists (none before this).
    void use_players(PlayerFiles& players) { players_ = &players; }

  private:
    const SessionLogRecorder& recorder_;
    PlayerFiles* players_ = nullptr;
};

}  // namespace boramnip

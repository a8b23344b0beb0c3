// The play core's session rows, written by the family's shared logger; with
// players on the device, into the current player's own log, and the level
// each game reached noted for them.
#pragma once

#include "content/roster_store.h"
#include "core/session_recorder.h"
#include "shared/shared_session_logger.h"

#include <memory>
#include <string>

namespace boramnip {

class SessionLogRecorder : public SessionRecorder {
  public:
    // `clock`: the one the players' logs are made with (the logger's own).
    explicit SessionLogRecorder(
        std::unique_ptr<relko::SessionLogger> logger,
        std::shared_ptr<const relko::SessionClock> clock = relko::system_session_clock());

    void started(std::string_view language) override;
    void answered(bool correct, int score) override;
    void player_acted() override;
    void helped() override;
    void level_started(int level_index) override;
    void level_finished(int level_index) override;
    std::optional<std::string> finished(std::string_view status) override;

    relko::SessionLogger& logger() { return *logger_; }
    const relko::SessionLogger& logger() const { return *logger_; }
    // Another log from now on (the browser's stored folder, a test's folder).
    void use(std::unique_ptr<relko::SessionLogger> logger) {
        logger_ = std::move(logger);
        ++logs_used_;
    }
    // Grows with every other log taken from now on.
    std::size_t logs_used() const { return logs_used_; }
    // From now on the rows of `player`, in their own log from `store`, on
    // the recorder's clock, and their levels noted there. A session still
    // open is finished first ("stopped"), in the log it began in.
    void play_as(RosterStore& store, PlayerId player);

  private:
    std::unique_ptr<relko::SessionLogger> logger_;
    std::shared_ptr<const relko::SessionClock> clock_;
    RosterStore* store_ = nullptr;
    PlayerId player_ = 0;
    std::size_t logs_used_ = 0;

  public:
    // The player whose log this is; nothing before play_as().
    std::optional<PlayerId> player() const {
        return store_ ? std::optional(player_) : std::nullopt;
    }
};

}  // namespace boramnip

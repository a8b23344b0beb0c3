// The play core's session rows, written by the family's shared logger.
#pragma once

#include "core/session_recorder.h"
#include "shared/shared_session_logger.h"

#include <memory>
#include <string>

namespace boramnip {

class SessionLogRecorder : public SessionRecorder {
  public:
    explicit SessionLogRecorder(std::unique_ptr<relko::SessionLogger> logger);

    void started(std::string_view language) override;
    void answered(bool correct, int score) override;
    void player_acted() override;
    void helped() override;
    std::optional<std::string> finished(std::string_view status) override;

    relko::SessionLogger& logger() { return *logger_; }
    const relko::SessionLogger& logger() const { return *logger_; }
    // Another log from now on (the browser's stored folder, a test's folder).
    void use(std::unique_ptr<relko::SessionLogger> logger) { logger_ = std::move(logger); }

  private:
    std::unique_ptr<relko::SessionLogger> logger_;
};

}  // namespace boramnip

// Where a session's row goes: the core reports the session's start, every
// answer, every command the player gave while it is open, and its end, and
// knows nothing of files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace boramnip {

class SessionRecorder {
  public:
    virtual ~SessionRecorder() = default;
    virtual void started(std::string_view language) = 0;
    // A first answer to a question (practice answers are not reported).
    virtual void answered(bool correct, int score) = 0;
    // A command of the player acted while a session is open (after its
    // own report, if it started or answered): the session is in use. The
    // log counts a longer stretch without one as a pause of a few minutes.
    virtual void player_acted() {}
    // One step of help taken.
    virtual void helped() = 0;
    // A level begins, and its questions are all answered: where the next
    // game of this player may go on from.
    virtual void level_started(int /*level_index*/) {}
    virtual void level_finished(int /*level_index*/) {}
    // status is "completed" or "stopped". Returns the folder the row went
    // to when the log could not take it and another folder did (the screen
    // says so), else nothing.
    virtual std::optional<std::string> finished(std::string_view status) = 0;
};

}  // namespace boramnip

// Where a session log keeps its rows and the open session's journal. The
// logger decides what goes in (which rows, when); a store decides how it
// lasts. The files of the desktop (SessionLogFiles) are one store; another
// that only ever adds records (a browser's database) can stand in for them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace relko {

class SessionStore {
  public:
    virtual ~SessionStore() = default;

    // Gets the place ready for a session (makes the log's folder). Empty when
    // it is, else why not, in words.
    virtual std::string open() = 0;

    // From now on the journal of this logger holds `rows`: whole rows, each
    // ending with CR LF, that a later start adds to the log if this program
    // never does (the rows still waiting and the open session's "stopped"
    // row). Never raises; a journal that cannot be kept stays as it was.
    virtual void keep_journal(std::string_view rows) = 0;

    // This logger's rows are all in the log: its journal goes.
    virtual void end_journal() = 0;

    // Adds `rows` to the log, each exactly once even when the program is
    // killed while doing it (the journal names them first). Empty when they
    // are in, else why not, in words; nothing is added then.
    virtual std::string add_rows(std::string_view rows) = 0;

    // Adds the rows of sessions that other runs left open (their journals,
    // held by no running program), each exactly once, and returns how many.
    // Never raises.
    virtual std::size_t recover() = 0;

    // Grows with every change the store makes to what lasts.
    virtual std::size_t changes() const = 0;
};

}  // namespace relko

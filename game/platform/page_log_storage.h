// The page's side of the browser build's session log
// (web/page/log-storage.js): records that are only ever added, each keyed by
// a session's id, its kind and a number, each in a transaction of its own,
// so that no tab's write ever removes or replaces what another tab wrote.
// IndexedDB answers later than the game's frame: a call hands its record to
// the browser's storage there and then, and the storage takes it a little
// later or fails. A failure the page says itself, on the page, and keeps the
// record to try again at the next call.
//
// The page keeps any number of logs, each named by the game (`log`): every
// record of a log is keyed under its name, and the page composes each log
// from its own rows alone. The first player's log, the only one before
// there were players, is named by the empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// A row of the log the page kept before this store, with the id it is
// carried over under (the same for the same row, so that it is carried
// over once however often that is tried).
struct CarriedRow {
    std::string session;
    std::string text;
    bool operator==(const CarriedRow&) const = default;
};

class PageLogStorage {
  public:
    virtual ~PageLogStorage() = default;

    // Empty while the storage is open (or opening), else why it is not.
    // `header` is the log's first line, which the stored log starts with.
    virtual std::string open(std::string_view log, std::string_view header) = 0;
    // A new session's id, held by this tab (a Web Lock) until the session's
    // row is stored; empty when the page keeps no log.
    virtual std::string new_session() = 0;
    // The session's journal from now on: `rows`, as its record `seq`, which
    // takes the place of the session's earlier journal records.
    virtual void put_journal(std::string_view log, const std::string& session, std::uint64_t seq,
                             std::string_view rows) = 0;
    // The session's row, stored once: put again, it is not doubled; its
    // journal goes with it. `header` as for open().
    virtual void put_row(std::string_view log, const std::string& session, std::string_view header,
                         std::string_view rows) = 0;
    // Adds the rows of sessions that other tabs left open (their journals,
    // held by no tab), each once and to its own log, as soon as no tab holds
    // them; how many, of every log. `header` as for open().
    virtual std::size_t recover(std::string_view header) = 0;
    // The folder the page filled with the log it kept before this store
    // (a whole folder, copied from the browser's storage), to carry over;
    // nothing when there is none.
    virtual std::optional<std::string> earlier_log_dir() = 0;
    // Carries the earlier log's rows over into `log`, in their order, each
    // once, and then lets the earlier copy go.
    virtual void carry_over(std::string_view log, std::string_view header,
                            const std::vector<CarriedRow>& rows) = 0;
};

}  // namespace boramnip

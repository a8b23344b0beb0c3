// The browser build's session store: the logger's rows and journals as
// records of the page's storage (PageLogStorage), which only ever adds.
// Each session of the logger gets an id of its own; its journal is the
// records (id, "journal", 0, 1, ...), one per checkpoint, and its row the
// record (id, "row", 0), so that a row stored twice is stored once, and a
// journal is recovered only while its session has no row.
//
// A row is handed to the page when the logger adds it and the page keeps it
// until it is stored, trying again at every later call: add_rows() never
// fails, so the logger never keeps the row a second time. What the page
// could not store it says to the player itself.
#pragma once

#include "platform/page_log_storage.h"
#include "shared/session_store.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boramnip {

// The name of the first player's log in the page's storage: the log the
// game kept before there were players. Every other player's log is named
// by the game's players side (their folder's name beside the log, as the
// desktop keeps it, serves well: "<game>_players/<id>").
inline constexpr std::string_view kFirstPlayerLog = "";

class PageStore final : public relko::SessionStore {
  public:
    // `game_key` names the game's files in the earlier log's folder; `log`
    // is the name of the page's log this store adds to (the empty text for
    // the first player's). Only the first player's store carries the
    // earlier log over: it was theirs.
    PageStore(std::string game_key, PageLogStorage& page, std::string log);

    std::string open() override;
    void keep_journal(std::string_view rows) override;
    void end_journal() override;
    std::string add_rows(std::string_view rows) override;
    // The earlier log carried over first (with the sessions its journals
    // stand for), then the sessions other tabs left open.
    std::size_t recover() override;
    std::size_t changes() const override { return changes_; }

  private:
    void carry_over_earlier_log();

    std::string game_key_;
    PageLogStorage& page_;
    std::string log_;
    // The open session's id and its journal's next record.
    struct Journal {
        std::string session;
        std::uint64_t next = 0;
    };
    std::optional<Journal> journal_;
    std::size_t changes_ = 0;
};

// The rows of an earlier log's text, each with the id it is carried over
// under: the header left out, each row with its CR LF (a last line cut off
// gets one), blank lines left out; identical rows told apart by their count.
std::vector<CarriedRow> carried_rows(std::string_view log);

}  // namespace boramnip

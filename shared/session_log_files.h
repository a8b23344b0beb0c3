// The session log kept in files: the game's CSV log in its folder, and
// beside it the journal of the open session (replaced after every answer)
// with a lock that tells other copies of the game it is alive. Rows that
// the log cannot take (a link or a folder in its place, a read-only or
// full disk) go to the fallback folder, their journal moved with them.
#pragma once

#include "shared/log_file_io.h"
#include "shared/session_log_folders.h"
#include "shared/session_store.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

class SessionLogFiles final : public SessionStore {
  public:
    SessionLogFiles(std::string game_key, SessionLogPlace place);

    std::string open() override;
    void keep_journal(std::string_view rows) override;
    void end_journal() override;
    std::string add_rows(std::string_view rows) override;
    std::size_t recover() override;
    std::size_t changes() const override { return changes_; }

    std::filesystem::path log_file() const;
    // The file the latest rows went to; empty before the first.
    const std::filesystem::path& last_written_file() const { return last_written_file_; }
    // True when the latest rows went to the fallback folder because the log
    // could not be written: the screen should say where they are.
    bool last_rows_went_elsewhere() const;

  private:
    // Writes `rows` as the journal in `dir`, naming the log's present size;
    // false when it cannot.
    bool write_journal(const std::filesystem::path& dir, std::string_view rows);
    void note_replaced(const std::string& id);

    SessionLogFolders folders_;
    // This logger's journal: its file, its name's id, and the lock that
    // tells other runs it is alive.
    struct OpenJournal {
        std::filesystem::path file;
        std::string id;
        log_io::HeldLock lock;
    };
    std::optional<OpenJournal> journal_;
    // Ids of this logger's earlier journals that could not be removed.
    std::vector<std::string> replaced_;
    std::size_t changes_ = 0;
    std::filesystem::path last_written_file_;
};

}  // namespace relko

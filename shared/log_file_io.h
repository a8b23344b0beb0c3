// The file operations of the session log, each safe in a folder that other
// programs and other accounts share: no link is followed, nothing but a
// regular file is opened, no call can block on a FIFO, and what is written
// is on the disk before the call returns. The same promises on every
// platform, kept by one file each: log_file_io_posix.cpp (Linux and the
// browser's in-memory files) and log_file_io_windows.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace relko::log_io {

// Empty when the operation succeeded, else why it failed, in words.
struct IoStatus {
    std::string error;
    bool ok() const { return error.empty(); }
};

// Appends whole `lines` to the log `file` in one write and flushes them to
// the disk. A file that does not exist yet is made with `header` first and
// put in place only complete, so that no reader ever sees a log without its
// header; an existing empty file gets the header too. A line end goes first
// when the file does not end with one. A failed write leaves the file as it
// was. A new log's temporary file is named after `temp_owner` when given
// (`.<its name>.<random>.tmp` beside it), so that what a killed creation
// leaves is cleaned up with its owner.
IoStatus append_lines(const std::filesystem::path& file, std::string_view header,
                      std::string_view lines, const std::filesystem::path& temp_owner = {});

// Replaces `file` by one holding `text`: written to a new file, flushed and
// renamed over, so that the name always holds the old or the new text whole.
IoStatus replace_file(const std::filesystem::path& file, std::string_view text);

// The bytes of the regular file `file` from `offset` on, at most `limit` of
// them; nothing when it is missing, not a regular file or unreadable.
std::optional<std::string> read_file(const std::filesystem::path& file, std::uint64_t offset = 0,
                                     std::size_t limit = 1 << 20);

// The size of the regular file `file`; nothing when there is none.
std::optional<std::uint64_t> file_size(const std::filesystem::path& file);

// Removes `file` (a link itself, never its target). Missing is no error.
bool remove_file(const std::filesystem::path& file);

// Gives the file or folder `from` (a link as itself, never its target) the
// new name `to` on the same disk, flushed to it. Never replaces anything:
// fails when something already has the name `to`.
IoStatus move_to_new_name(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether a new file can be made in `dir`: a probe of a name no other
// program uses, made exclusively and removed again.
bool can_create_files_in(const std::filesystem::path& dir);

// A name no other call of this or another process picks: `stem` followed by
// a random part.
std::string unique_name(std::string_view stem);

// The temporary file through which `file` is made or replaced:
// `.<its name>.<random>.tmp` beside it.
std::filesystem::path temp_beside(const std::filesystem::path& file);

// Held by the process that owns an open session's journal, so that another
// copy of the game running at the same time leaves that journal alone. The
// system lets go when the process ends in any way, a kill included. A lock
// file on POSIX (flock), a named mutex on Windows.
class HeldLock {
  public:
    // The lock on `file` (made when missing), or nothing when another
    // process holds it.
    static std::optional<HeldLock> try_take(const std::filesystem::path& file);
    // The same, waiting while another process holds it, up to `patience`
    // (the browser's one page never waits: nothing else can hold it).
    static std::optional<HeldLock> take(const std::filesystem::path& file,
                                        std::chrono::milliseconds patience);

    HeldLock(HeldLock&& other) noexcept;
    HeldLock& operator=(HeldLock&& other) noexcept;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    // Removes the lock file and lets go.
    ~HeldLock();

  private:
    HeldLock(std::filesystem::path file, std::intptr_t handle);
    void release();

    std::filesystem::path file_;
    std::intptr_t handle_ = -1;
};

}  // namespace relko::log_io

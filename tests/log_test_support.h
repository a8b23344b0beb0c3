// What the session log tests share: the log split into lines and fields
// (log_lines.h), files read and written byte for byte, a full disk made to
// order and a small file system that can be made read-only.
#pragma once

#include "file_bytes.h"
#include "log_lines.h"

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif
#ifdef __linux__
#include <sys/mount.h>

#include <utility>
#endif

namespace relko::testing {

#ifndef _WIN32
// Lowers the file size limit so that a write stops part-way, as on a full
// disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};
#endif

#ifdef __linux__
// A small tmpfs over `dir`, where this machine lets the test mount one
// (root on Linux); unmounted when the guard goes.
class TinyFs {
  public:
    TinyFs(std::filesystem::path dir, std::string size)
        : dir_(std::move(dir)), options_("size=" + size) {
        std::filesystem::create_directories(dir_);
        mounted_ =
            ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options_.c_str()) == 0;
    }
    ~TinyFs() {
        if (mounted_) {
            ::umount2(dir_.c_str(), MNT_DETACH);
        }
    }
    TinyFs(const TinyFs&) = delete;
    TinyFs& operator=(const TinyFs&) = delete;

    bool mounted() const { return mounted_; }
    bool set_read_only(bool read_only) {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (read_only ? MS_RDONLY : 0);
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

  private:
    std::filesystem::path dir_;
    std::string options_;
    bool mounted_ = false;
};
#endif

}  // namespace relko::testing

// A stream over bytes in memory that counts what is read from it, so that a
// test can tell a refusal from the header (a few dozen bytes) from a decoder
// that went through the file, on any machine, without a clock.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace boramnip::testing {

class CountingStream {
  public:
    explicit CountingStream(std::string bytes) : bytes_(std::move(bytes)) {
        stream_->hidden.unknown.data1 = this;
        stream_->size = &size_of;
        stream_->seek = &seek_in;
        stream_->read = &read_from;
        stream_->write = &write_to;
        stream_->close = &close_nothing;
    }
    CountingStream(const CountingStream&) = delete;
    CountingStream& operator=(const CountingStream&) = delete;

    SDL_RWops* get() const { return stream_.get(); }
    // Every byte handed out, counting a byte read twice twice.
    std::size_t bytes_read() const { return read_; }
    // One past the last byte ever read.
    std::size_t furthest_read() const { return furthest_; }

  private:
    struct Free {
        void operator()(SDL_RWops* s) const { SDL_FreeRW(s); }
    };
    static CountingStream& self(SDL_RWops* s) {
        return *static_cast<CountingStream*>(s->hidden.unknown.data1);
    }
    static Sint64 size_of(SDL_RWops* s) { return static_cast<Sint64>(self(s).bytes_.size()); }
    static Sint64 seek_in(SDL_RWops* s, Sint64 offset, int whence) {
        CountingStream& c = self(s);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(c.at_)
                                                    : static_cast<Sint64>(c.bytes_.size());
        const Sint64 to = base + offset;
        if (to < 0) {
            return -1;
        }
        c.at_ = static_cast<std::size_t>(to);
        return to;
    }
    static size_t read_from(SDL_RWops* s, void* out, size_t size, size_t count) {
        CountingStream& c = self(s);
        if (size == 0 || c.at_ >= c.bytes_.size()) {
            return 0;
        }
        const std::size_t items = std::min(count, (c.bytes_.size() - c.at_) / size);
        const std::size_t n = items * size;
        std::memcpy(out, c.bytes_.data() + c.at_, n);
        c.at_ += n;
        c.read_ += n;
        c.furthest_ = std::max(c.furthest_, c.at_);
        return items;
    }
    static size_t write_to(SDL_RWops*, const void*, size_t, size_t) { return 0; }
    static int close_nothing(SDL_RWops*) { return 0; }

    std::string bytes_;
    std::unique_ptr<SDL_RWops, Free> stream_{SDL_AllocRW()};
    std::size_t at_ = 0;
    std::size_t read_ = 0;
    std::size_t furthest_ = 0;
};

}  // namespace boramnip::testing

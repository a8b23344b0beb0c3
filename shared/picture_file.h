// PNG pictures read from files the program does not control. The size a
// picture claims in its header is checked before anything is decoded: a
// damaged or hostile file is refused in microseconds instead of crashing
// the decoder or taking seconds and gigabytes to fail.
#pragma once

#include "shared/sdl_ptrs.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace relko {

// Larger than any picture a screen of this family shows, far smaller than
// what makes the decoder misbehave (rows past 2^31 bytes crash it).
inline constexpr int kMaxPictureSide = 4096;
// 32 MB as 32-bit pixels, decoded once per size and then scaled down.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 2048;

struct PictureSize {
    int w = 0;
    int h = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The width and height of the PNG header (IHDR) at the stream's position,
// which is restored. Nothing when the bytes are not a PNG, the header is cut
// short or malformed, or a side is 0 or beyond PNG's 2^31 - 1.
std::optional<PictureSize> read_png_size(SDL_RWops* stream);

// Whether a picture of this size may be decoded.
bool picture_size_allowed(PictureSize size);

// The picture decoded from the PNG at the stream's position, or nullptr
// when it is not a PNG, claims a size that is not allowed, has a chunk that
// runs past the end of the stream or no end chunk (the decoder would read
// on past the end), is larger than 64 MB or has more than 65,536 chunks,
// or does not decode. The stream stays open, at some position.
SurfacePtr load_png(SDL_RWops* stream);

// The same for a file; anything but a regular file (a folder, a FIFO that
// would block the open) is refused without being opened.
SurfacePtr load_png_file(const std::filesystem::path& file);

}  // namespace relko

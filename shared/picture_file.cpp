#include "shared/picture_file.h"

#include "shared/utf8_path.h"

#include <SDL_image.h>

#include <array>
#include <cstring>
#include <system_error>

namespace relko {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
constexpr Uint32 kIhdrLength = 13;
constexpr Uint32 kLargestPngSide = 0x7FFFFFFF;
// Far above any picture of the game (the largest is 40 kB, in a few
// chunks), and a bound on the work of walking a hostile file's chunks.
constexpr Sint64 kLargestPngFile = Sint64{64} << 20;
constexpr int kMostPngChunks = 1 << 16;

Uint32 big_endian_32(const unsigned char* at) {
    return static_cast<Uint32>(at[0]) << 24 | static_cast<Uint32>(at[1]) << 16 |
           static_cast<Uint32>(at[2]) << 8 | static_cast<Uint32>(at[3]);
}

struct RwopsCloser {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};

// The header as the file has it: the signature, then the IHDR chunk's
// length and type, then the width and height (big-endian) that the
// decoder will allocate for.
std::optional<PictureSize> parse_header(SDL_RWops* stream) {
    std::array<unsigned char, 8> signature{};
    if (SDL_RWread(stream, signature.data(), 1, signature.size()) != signature.size() ||
        signature != kPngSignature) {
        return std::nullopt;
    }
    unsigned char chunk[16];
    if (SDL_RWread(stream, chunk, 1, sizeof chunk) != sizeof chunk) {
        return std::nullopt;
    }
    if (big_endian_32(chunk) != kIhdrLength || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const Uint32 w = big_endian_32(chunk + 8);
    const Uint32 h = big_endian_32(chunk + 12);
    if (w == 0 || h == 0 || w > kLargestPngSide || h > kLargestPngSide) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

// Whether the chunks from `at` on follow each other to an IEND chunk that
// ends inside the stream. SDL_image ignores a short read, so the decoder
// would go on parsing a chunk cut off by the end of the file from bytes
// left in its buffer: a cut-off chunk of 64 kB made it spin for minutes.
// Every chunk it can reach must therefore lie wholly inside the bytes.
bool chunks_end_inside(SDL_RWops* stream, Sint64 at) {
    const Sint64 end = SDL_RWsize(stream);
    if (end < 0 || end - at > kLargestPngFile) {
        return false;
    }
    for (int chunks = 0; chunks < kMostPngChunks; ++chunks) {
        unsigned char header[8];
        if (SDL_RWseek(stream, at, RW_SEEK_SET) != at ||
            SDL_RWread(stream, header, 1, sizeof header) != sizeof header) {
            return false;
        }
        const Uint32 length = big_endian_32(header);
        // Length and type, the data, then the CRC.
        const Sint64 next = at + 12 + static_cast<Sint64>(length);
        if (length > kLargestPngSide || next > end) {
            return false;
        }
        if (std::memcmp(header + 4, "IEND", 4) == 0) {
            return true;
        }
        at = next;
    }
    return false;
}

}  // namespace

std::optional<PictureSize> read_png_size(SDL_RWops* stream) {
    if (stream == nullptr || IMG_isPNG(stream) == 0) {
        return std::nullopt;
    }
    const Sint64 start = SDL_RWtell(stream);
    if (start < 0) {
        return std::nullopt;
    }
    const std::optional<PictureSize> size = parse_header(stream);
    if (SDL_RWseek(stream, start, RW_SEEK_SET) != start) {
        return std::nullopt;
    }
    return size;
}

bool picture_size_allowed(PictureSize size) {
    return size.w > 0 && size.h > 0 && size.w <= kMaxPictureSide && size.h <= kMaxPictureSide &&
           std::int64_t{size.w} * size.h <= kMaxPicturePixels;
}

SurfacePtr load_png(SDL_RWops* stream) {
    const std::optional<PictureSize> size = read_png_size(stream);
    if (!size || !picture_size_allowed(*size)) {
        return nullptr;
    }
    const Sint64 start = SDL_RWtell(stream);
    if (!chunks_end_inside(stream, start + static_cast<Sint64>(kPngSignature.size())) ||
        SDL_RWseek(stream, start, RW_SEEK_SET) != start) {
        return nullptr;
    }
    // The PNG decoder only: a file under a picture's name is never handed
    // to a decoder of some other format.
    SurfacePtr picture(IMG_LoadPNG_RW(stream));
    if (!picture || PictureSize{picture->w, picture->h} != *size) {
        return nullptr;
    }
    return picture;
}

SurfacePtr load_png_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return nullptr;
    }
    const std::unique_ptr<SDL_RWops, RwopsCloser> stream(
        SDL_RWFromFile(path_to_utf8(file).c_str(), "rb"));
    if (!stream) {
        return nullptr;
    }
    return load_png(stream.get());
}

}  // namespace relko

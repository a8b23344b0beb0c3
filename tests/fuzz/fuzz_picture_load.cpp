// Picture loading on arbitrary bytes: the header check and the PNG decoder
// behind it. Whatever the bytes, no crash and no leak; nothing is decoded
// unless the header names an allowed size, and a picture that comes out
// has exactly the size its header claims. The check leaves the stream
// where it found it and reads the same size each time.

#include "shared/picture_file.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct RwopsCloser {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};
using RwopsPtr = std::unique_ptr<SDL_RWops, RwopsCloser>;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1u << 20) {
        return 0;
    }
    const RwopsPtr stream(SDL_RWFromConstMem(data, static_cast<int>(size)));
    check(stream != nullptr);

    const auto claimed = relko::read_png_size(stream.get());
    check(SDL_RWtell(stream.get()) == 0);
    check(relko::read_png_size(stream.get()) == claimed);

    const relko::SurfacePtr picture = relko::load_png(stream.get());
    if (!claimed || !relko::picture_size_allowed(*claimed)) {
        check(picture == nullptr);
        return 0;
    }
    if (picture) {
        check(picture->w == claimed->w && picture->h == claimed->h);
        check(picture->pixels != nullptr);
        // Every byte of the decoded rows is readable (the sanitizer checks).
        const auto* bytes = static_cast<const unsigned char*>(picture->pixels);
        unsigned sum = 0;
        for (int y = 0; y < picture->h; ++y) {
            sum += bytes[static_cast<std::size_t>(y) * picture->pitch + picture->pitch - 1];
        }
        check(sum <= 255u * static_cast<unsigned>(picture->h));
    }
    return 0;
}

#include "shared/font.h"

#include "shared/utf8_decode.h"

#include <SDL_ttf.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

namespace relko {

namespace {

// A cache of two generations: when the current one is full it becomes the
// previous one and the old previous one is dropped. An entry that is hit in
// the previous generation moves back to the current one by node transfer, so
// its address never changes while it lives. Anything handed out therefore
// stays valid for at least a whole generation's worth of later insertions,
// and texts that are drawn every frame never fall out.
template <class V>
class TwoGenerationCache {
  public:
    explicit TwoGenerationCache(std::size_t budget) : budget_(budget) {}

    V* find(const std::string& key) {
        if (auto it = current_.find(key); it != current_.end()) {
            return &it->second.value;
        }
        auto old = previous_.find(key);
        if (old == previous_.end()) {
            return nullptr;
        }
        auto node = previous_.extract(old);
        const std::size_t cost = node.mapped().cost;
        make_room();
        current_cost_ += cost;
        return &current_.insert(std::move(node)).position->second.value;
    }

    V* insert(std::string key, V value, std::size_t cost = 1) {
        make_room();
        auto [it, inserted] = current_.try_emplace(std::move(key), Entry{std::move(value), cost});
        if (inserted) {
            current_cost_ += cost;
        }
        return &it->second.value;
    }

    void clear() {
        current_.clear();
        previous_.clear();
        current_cost_ = 0;
    }

  private:
    struct Entry {
        V value;
        std::size_t cost;
    };

    void make_room() {
        if (current_cost_ < budget_) {
            return;
        }
        previous_ = std::move(current_);
        current_.clear();
        current_cost_ = 0;
    }

    std::size_t budget_;
    std::size_t current_cost_ = 0;
    std::unordered_map<std::string, Entry> current_;
    std::unordered_map<std::string, Entry> previous_;
};

constexpr std::size_t kEntriesPerGeneration = 512;
// Rendered text is the one cache whose entries are large: bound it by bytes
// too, so that a long session of changing texts stays within a few MB.
constexpr std::size_t kSurfaceBytesPerGeneration = 4u << 20;

// Builds a cache key in a buffer that is reused, so that looking a key up
// allocates nothing once the buffer has grown to the longest text.
const std::string& key_of(std::string& buffer, std::string_view text, const void* tail,
                          std::size_t tail_size) {
    buffer.assign(text);
    if (tail_size > 0) {
        buffer.append(static_cast<const char*>(tail), tail_size);
    }
    return buffer;
}

// The key tail of a text blended over one pixel value of one format, as
// bytes (a struct would bring padding of unknown value into the key).
struct Under {
    unsigned char bytes[11];
    Under(Color color, Uint32 pixel, Uint32 format) {
        bytes[0] = color.r;
        bytes[1] = color.g;
        bytes[2] = color.b;
        std::memcpy(bytes + 3, &pixel, 4);
        std::memcpy(bytes + 7, &format, 4);
    }
};

}  // namespace

struct Font::Impl {
    // The face reads glyph data from these bytes, so they are declared
    // before the face and outlive it.
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    TtfFontPtr face;
    int pixel_size = 0;

    TwoGenerationCache<int> widths{kEntriesPerGeneration};
    TwoGenerationCache<SurfacePtr> surfaces{kSurfaceBytesPerGeneration};
    TwoGenerationCache<SurfacePtr> blended{kSurfaceBytesPerGeneration};
    TwoGenerationCache<std::vector<std::string>> wraps{kEntriesPerGeneration};
    std::string key;  // the buffer of key_of

    // Each face holds its own reference on the TTF library (its init is
    // counted), so FreeType stays alive until the last face is closed, in
    // whatever order the program shuts down.
    bool holds_library = false;

    ~Impl() {
        surfaces.clear();
        blended.clear();
        face.reset();
        if (holds_library) {
            TTF_Quit();
        }
    }
};

Font::Font(int pixel_size) : impl_(std::make_unique<Impl>()) {
    impl_->pixel_size = pixel_size;
}

std::unique_ptr<Font> Font::from_memory(std::vector<unsigned char> bytes, int pixel_size) {
    return from_shared_memory(std::make_shared<const std::vector<unsigned char>>(std::move(bytes)),
                              pixel_size);
}

std::unique_ptr<Font> Font::from_shared_memory(
    std::shared_ptr<const std::vector<unsigned char>> bytes, int pixel_size) {
    if (!bytes || bytes->empty() || pixel_size <= 0) {
        return nullptr;
    }
    auto font = std::make_unique<Font>(pixel_size);
    if (TTF_Init() != 0) {
        return nullptr;
    }
    font->impl_->holds_library = true;
    font->impl_->bytes = std::move(bytes);
    const auto& held = *font->impl_->bytes;
    SDL_RWops* stream = SDL_RWFromConstMem(held.data(), static_cast<int>(held.size()));
    if (stream == nullptr) {
        return nullptr;
    }
    font->impl_->face.reset(TTF_OpenFontRW(stream, 1, pixel_size));
    if (!font->impl_->face) {
        return nullptr;
    }
    return font;
}

Font::~Font() = default;

bool Font::valid() const {
    return impl_->face != nullptr;
}

bool Font::provides(std::string_view utf8) const {
    if (!impl_->face) {
        return false;
    }
    // Decoded here rather than by SDL_iconv, which in the browser build
    // brings the C library's tables of every East Asian encoding along.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = next_code_point(utf8, pos);
        if (cp == kReplacement ||
            TTF_GlyphIsProvided32(impl_->face.get(), static_cast<Uint32>(cp)) == 0) {
            return false;
        }
    }
    return true;
}

int Font::pixel_size() const {
    return impl_->pixel_size;
}

int Font::line_skip() const {
    return impl_->face ? TTF_FontLineSkip(impl_->face.get()) : impl_->pixel_size;
}

int Font::height() const {
    return impl_->face ? TTF_FontHeight(impl_->face.get()) : impl_->pixel_size;
}

int Font::measure(std::string_view text) const {
    if (!impl_->face || text.empty()) {
        return 0;
    }
    const std::string& key = key_of(impl_->key, text, nullptr, 0);
    if (const int* width = impl_->widths.find(key)) {
        return *width;
    }
    int width = 0;
    if (TTF_SizeUTF8(impl_->face.get(), key.c_str(), &width, nullptr) != 0) {
        width = 0;
    }
    impl_->widths.insert(key, width);
    return width;
}

SDL_Surface* Font::render(std::string_view text, Color color) const {
    if (!impl_->face || text.empty()) {
        return nullptr;
    }
    const unsigned char rgb[3] = {color.r, color.g, color.b};
    if (SurfacePtr* cached = impl_->surfaces.find(key_of(impl_->key, text, rgb, sizeof rgb))) {
        return cached->get();
    }
    const std::string utf8(text);
    SurfacePtr surface(TTF_RenderUTF8_Blended(impl_->face.get(), utf8.c_str(), to_sdl(color)));
    if (!surface) {
        // Not cached: a failure costs a retry, never a missing text forever.
        return nullptr;
    }
    const auto bytes =
        static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
    return impl_->surfaces
        .insert(key_of(impl_->key, text, rgb, sizeof rgb), std::move(surface), bytes)
        ->get();
}

SDL_Surface* Font::render_over(std::string_view text, Color color, Uint32 under,
                               const SDL_PixelFormat* format) const {
    if (!impl_->face || text.empty() || format == nullptr) {
        return nullptr;
    }
    const Under tail(color, under, format->format);
    if (SurfacePtr* cached =
            impl_->blended.find(key_of(impl_->key, text, tail.bytes, sizeof tail.bytes))) {
        return cached->get();
    }
    // The plain rendering is only kept if render() already keeps it: a text
    // drawn over one colour is held once, as its blend.
    const unsigned char rgb[3] = {color.r, color.g, color.b};
    SurfacePtr fresh;
    SDL_Surface* rendered = nullptr;
    if (SurfacePtr* kept = impl_->surfaces.find(key_of(impl_->key, text, rgb, sizeof rgb))) {
        rendered = kept->get();
    } else {
        const std::string utf8(text);
        fresh.reset(TTF_RenderUTF8_Blended(impl_->face.get(), utf8.c_str(), to_sdl(color)));
        rendered = fresh.get();
    }
    if (rendered == nullptr) {
        return nullptr;
    }
    SurfacePtr box(SDL_CreateRGBSurfaceWithFormat(0, rendered->w, rendered->h, 32, format->format));
    if (!box || SDL_FillRect(box.get(), nullptr, under) != 0 ||
        SDL_BlitSurface(rendered, nullptr, box.get(), nullptr) != 0) {
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(box.get(), SDL_BLENDMODE_NONE);
    const auto bytes = static_cast<std::size_t>(box->pitch) * static_cast<std::size_t>(box->h);
    return impl_->blended
        .insert(key_of(impl_->key, text, tail.bytes, sizeof tail.bytes), std::move(box), bytes)
        ->get();
}

const std::vector<std::string>* Font::find_wrap(std::string_view text, int max_width) const {
    return impl_->wraps.find(key_of(impl_->key, text, &max_width, sizeof max_width));
}

void Font::store_wrap(std::string_view text, int max_width, std::vector<std::string> lines) const {
    impl_->wraps.insert(key_of(impl_->key, text, &max_width, sizeof max_width), std::move(lines));
}

void Font::clear_caches() const {
    impl_->widths.clear();
    impl_->surfaces.clear();
    impl_->blended.clear();
    impl_->wraps.clear();
}

}  // namespace relko

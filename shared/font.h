// An opened TrueType face of one pixel size, with caches so that a steady
// frame measures and renders no glyphs.
#pragma once

#include "shared/geometry.h"
#include "shared/sdl_ptrs.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace relko {

class Font {
  public:
    // A font without a face: it measures every text as 0 wide and renders
    // nothing, so that a machine with no usable font file still runs.
    explicit Font(int pixel_size);

    // Opens the face from bytes held by the font itself (never re-read from
    // disk). Returns nullptr when the bytes are not a usable font.
    static std::unique_ptr<Font> from_memory(std::vector<unsigned char> bytes, int pixel_size);
    // The same over bytes that other sizes of the face may share; they are
    // only read, and kept alive as long as this font.
    static std::unique_ptr<Font> from_shared_memory(
        std::shared_ptr<const std::vector<unsigned char>> bytes, int pixel_size);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const;
    // Whether the face has a glyph of its own for every character of the
    // UTF-8 text (a font without the character draws an empty box). False
    // for a font without a face or text that is not UTF-8.
    bool provides(std::string_view utf8) const;
    int pixel_size() const;
    int line_skip() const;  // distance between consecutive lines
    int height() const;     // height of every rendered text box

    // Width in pixels of the UTF-8 text; cached.
    int measure(std::string_view text) const;

    // The text rendered blended (antialiased) on a transparent background,
    // as wide as measured and as high as height(). nullptr for an empty
    // text or a font without a face. The surface belongs to the font's
    // cache; it stays valid while at least 512 texts or 4 MB of other
    // rendered text follow it (far more than one frame draws), so callers
    // blit it at once and never keep it.
    SDL_Surface* render(std::string_view text, Color color) const;

    // The text as render() gives it, blended by SDL over a box filled with
    // the pixel value `under` of `format`: the pixels that blitting render()'s
    // surface onto such a box gives, as an opaque surface of that format, so
    // that drawing it is a plain copy. Cached and valid like render(); the
    // plain rendering is not kept for it.
    SDL_Surface* render_over(std::string_view text, Color color, Uint32 under,
                             const SDL_PixelFormat* format) const;

    // Memo for callers that derive results from (text, width) per frame,
    // such as word wrapping. Returns nullptr when absent.
    const std::vector<std::string>* find_wrap(std::string_view text, int max_width) const;
    void store_wrap(std::string_view text, int max_width, std::vector<std::string> lines) const;

    // Drops every cached surface and measure; rendering results stay equal.
    void clear_caches() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace relko

#include "sdl/icons.h"

#include "content/levels.h"
#include "platform/resources.h"
#include "sdl/money_piece.h"
#include "shared/picture_file.h"
#include "shared/sdl_ptrs.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace boramnip {

using relko::SurfacePtr;

namespace {

std::map<std::pair<std::string, int>, SurfacePtr>& icon_cache() {
    static std::map<std::pair<std::string, int>, SurfacePtr> cache;
    return cache;
}

// A picture blended over one pixel value of one format.
using BlendKey = std::tuple<const SDL_Surface*, Uint32, Uint32>;

std::map<BlendKey, SurfacePtr>& blended_cache() {
    static std::map<BlendKey, SurfacePtr> cache;
    return cache;
}

SurfacePtr blend_over(SDL_Surface* picture, Uint32 under, const SDL_PixelFormat* format) {
    SurfacePtr box(SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, format->format));
    if (!box || SDL_FillRect(box.get(), nullptr, under) != 0 ||
        SDL_BlitSurface(picture, nullptr, box.get(), nullptr) != 0) {
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(box.get(), SDL_BLENDMODE_NONE);
    return box;
}

// Bilinear stretching alone aliases when a picture shrinks by more than
// half, so halve first and finish with one linear step.
SurfacePtr shrink_smoothly(SurfacePtr picture, int target_w, int target_h) {
    while (picture->w / 2 >= target_w && picture->h / 2 >= target_h) {
        SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, picture->w / 2),
                                                       std::max(1, picture->h / 2), 32,
                                                       picture->format->format));
        if (!half || SDL_SoftStretchLinear(picture.get(), nullptr, half.get(), nullptr) != 0) {
            break;
        }
        picture = std::move(half);
    }
    if (picture->w == target_w && picture->h == target_h) {
        return picture;
    }
    SurfacePtr scaled(
        SDL_CreateRGBSurfaceWithFormat(0, target_w, target_h, 32, picture->format->format));
    if (!scaled || SDL_SoftStretchLinear(picture.get(), nullptr, scaled.get(), nullptr) != 0) {
        return nullptr;
    }
    return scaled;
}

// Each picture file decoded once, in the one format every picture is drawn
// from (blits onto the frame then take SDL's fast path); nullptr for one
// that cannot be loaded. Every size is scaled from it, so that trying sizes
// decodes nothing again. Bounded by the pictures the assets hold.
std::map<std::string, SurfacePtr, std::less<>>& source_cache() {
    static std::map<std::string, SurfacePtr, std::less<>> cache;
    return cache;
}

const SDL_Surface* source_picture(const std::string& name) {
    auto& cache = source_cache();
    if (auto found = cache.find(name); found != cache.end()) {
        return found->second.get();
    }
    const auto path = get_resource_path(std::filesystem::path("assets") / "icons" / name);
    SurfacePtr loaded = relko::load_png_file(path);
    SurfacePtr picture;
    if (loaded && loaded->w > 0 && loaded->h > 0) {
        picture.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    return cache.emplace(name, std::move(picture)).first->second.get();
}

// The size a picture of `width` x `height` takes fitted into a max_size
// square: the one rule for measuring and for scaling.
ScreenSize fitted_size(int width, int height, int max_size) {
    const double scale = std::min(
        {static_cast<double>(max_size) / width, static_cast<double>(max_size) / height, 1.0});
    if (scale >= 1.0) {
        return {width, height};
    }
    return {std::max(1, static_cast<int>(width * scale)),
            std::max(1, static_cast<int>(height * scale))};
}

SurfacePtr load_fitted(const std::string& name, int max_size) {
    const SDL_Surface* source = source_picture(name);
    if (source == nullptr || max_size <= 0) {
        return nullptr;
    }
    SurfacePtr picture(SDL_DuplicateSurface(const_cast<SDL_Surface*>(source)));
    if (!picture) {
        return nullptr;
    }
    const ScreenSize size = fitted_size(picture->w, picture->h, max_size);
    if (size.width != picture->w || size.height != picture->h) {
        picture = shrink_smoothly(std::move(picture), size.width, size.height);
        if (!picture) {
            return nullptr;
        }
    }
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    return picture;
}

// Every piece of money on the board is drawn: one whose picture fails
// gets its plain stand-in, so the board never shows less than it counts.
SurfacePtr load_or_stand_in(const std::string& name, int max_size) {
    if (SurfacePtr picture = load_fitted(name, max_size)) {
        return picture;
    }
    if (const auto value = money_value_of_picture(name)) {
        return make_money_piece(*value, max_size);
    }
    return nullptr;
}

}  // namespace

SDL_Surface* load_icon(const std::string& name, int max_size) {
    auto& cache = icon_cache();
    const auto key = std::make_pair(name, max_size);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second.get();
    }
    return cache.emplace(key, load_or_stand_in(name, max_size)).first->second.get();
}

std::optional<ScreenSize> icon_size(const std::string& name, int max_size) {
    if (const auto found = icon_cache().find(std::make_pair(name, max_size));
        found != icon_cache().end()) {
        const SDL_Surface* picture = found->second.get();
        return picture == nullptr ? std::nullopt
                                  : std::optional<ScreenSize>(ScreenSize{picture->w, picture->h});
    }
    if (const SDL_Surface* source = source_picture(name); source != nullptr && max_size > 0) {
        return fitted_size(source->w, source->h, max_size);
    }
    // A picture that cannot be loaded: its stand-in, or none, as drawn.
    const SDL_Surface* picture = load_icon(name, max_size);
    return picture == nullptr ? std::nullopt
                              : std::optional<ScreenSize>(ScreenSize{picture->w, picture->h});
}

void blit_icon(SDL_Surface* screen, SDL_Surface* picture, int x, int y,
               relko::Shortcuts shortcuts) {
    if (screen == nullptr || picture == nullptr) {
        return;
    }
    SDL_Rect where{x, y, picture->w, picture->h};
    // Only a picture wholly inside the clip area: SDL then blends the same
    // rows onto the kept box as onto the screen.
    const SDL_Rect& clip = screen->clip_rect;
    if (shortcuts == relko::Shortcuts::On && where.x >= clip.x && where.y >= clip.y &&
        where.x + where.w <= clip.x + clip.w && where.y + where.h <= clip.y + clip.h) {
        if (const auto under = relko::uniform_pixel(screen, &where)) {
            SurfacePtr& slot = blended_cache()[BlendKey{picture, *under, screen->format->format}];
            if (!slot) {
                slot = blend_over(picture, *under, screen->format);
            }
            if (slot) {
                relko::copy_opaque(screen, slot.get(), where.x, where.y);
                return;
            }
        }
    }
    SDL_BlitSurface(picture, nullptr, screen, &where);
}

void clear_icon_cache() {
    // The blends are keyed by the pictures' addresses, which a new picture
    // may take over.
    blended_cache().clear();
    icon_cache().clear();
    source_cache().clear();
}

}  // namespace boramnip

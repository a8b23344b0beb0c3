// Word wrap measured with the font, and texts drawn at their places: one
// line, a wrapped block in a box, a button's label.
#include "shared/draw_text.h"

#include "shared/draw_pictures.h"

#include <algorithm>
#include <cstddef>

namespace relko {

namespace {

// Byte length of the white-space character starting at s[i], or 0. Covers the
// ASCII separators and the Unicode spaces a translated text may contain (no-
// break space, the typographic spaces, the ideographic space).
std::size_t space_length(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    const unsigned c = at(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x1f)) {
        return 1;
    }
    if (c == 0xc2 && (at(1) == 0x85 || at(1) == 0xa0)) {
        return 2;
    }
    if (c == 0xe1 && at(1) == 0x9a && at(2) == 0x80) {
        return 3;  // U+1680
    }
    if (c == 0xe2 && at(1) == 0x80) {
        const unsigned d = at(2);
        if ((d >= 0x80 && d <= 0x8a) || d == 0xa8 || d == 0xa9 || d == 0xaf) {
            return 3;  // U+2000-200A, U+2028, U+2029, U+202F
        }
    }
    if (c == 0xe2 && at(1) == 0x81 && at(2) == 0x9f) {
        return 3;  // U+205F
    }
    if (c == 0xe3 && at(1) == 0x80 && at(2) == 0x80) {
        return 3;  // U+3000
    }
    return 0;
}

std::vector<std::string_view> split_words(std::string_view paragraph) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    std::size_t start = 0;
    bool in_word = false;
    while (i < paragraph.size()) {
        const std::size_t space = space_length(paragraph, i);
        if (space > 0) {
            if (in_word) {
                words.push_back(paragraph.substr(start, i - start));
                in_word = false;
            }
            i += space;
            continue;
        }
        if (!in_word) {
            start = i;
            in_word = true;
        }
        ++i;
    }
    if (in_word) {
        words.push_back(paragraph.substr(start));
    }
    return words;
}

void wrap_paragraph(std::string_view paragraph, const Font& font, int max_width,
                    std::vector<std::string>& lines) {
    const std::vector<std::string_view> words = split_words(paragraph);
    if (words.empty()) {
        lines.emplace_back();
        return;
    }
    std::string current(words.front());
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string candidate = current;
        candidate += ' ';
        candidate += words[i];
        if (font.measure(candidate) <= max_width) {
            current = std::move(candidate);
        } else {
            lines.push_back(std::move(current));
            current = std::string(words[i]);
        }
    }
    lines.push_back(std::move(current));
}

}  // namespace

void blit_text_at(SDL_Surface* screen, const Font& font, std::string_view text, Color color, int x,
                  int y, PanelInside* on, Shortcuts shortcuts) {
    if (screen == nullptr || text.empty()) {
        return;
    }
    // Text nearly always lies on one colour (a panel, the background): its
    // blend over that colour is kept, and drawing it becomes a copy. Only a
    // box wholly inside the clip area qualifies, so SDL blends the same rows
    // in both cases; the box is the rendered one (measured width x height).
    // On a panel's plain inside the colour is the panel's fill as the fill
    // wrote it; anywhere else it is read back.
    SDL_Rect dst{x, y, font.measure(text), font.height()};
    const bool flat_format = screen->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(screen);
    const int plain_from = on != nullptr && flat_format ? on->plain_from(dst) : dst.y + dst.h;
    if (on != nullptr) {
        on->cover(dst);
    }
    const SDL_Rect& clip = screen->clip_rect;
    if (shortcuts == Shortcuts::On && dst.x >= clip.x && dst.y >= clip.y &&
        dst.x + dst.w <= clip.x + clip.w && dst.y + dst.h <= clip.y + clip.h) {
        if (plain_from < dst.y + dst.h) {
            // The rows over an earlier text of the panel are blended by SDL,
            // as those rows of the whole box would be (SDL blends each pixel
            // on its own); the rest are the kept blend over the fill.
            const int blended = plain_from - dst.y;
            SDL_Surface* flat =
                font.render_over(text, color, map_rgb(screen, on->fill()), screen->format);
            SDL_Surface* rendered = blended > 0 ? font.render(text, color) : nullptr;
            const auto fits = [&](const SDL_Surface* s) {
                return s != nullptr && s->w == dst.w && s->h == dst.h;
            };
            if (fits(flat) && (blended == 0 || fits(rendered))) {
                if (blended > 0) {
                    SDL_Rect top{0, 0, dst.w, blended};
                    SDL_Rect where{dst.x, dst.y, dst.w, blended};
                    SDL_BlitSurface(rendered, &top, screen, &where);
                }
                copy_opaque_rows(screen, flat, dst.x, dst.y, blended, dst.h - blended);
                return;
            }
        } else if (const auto under = uniform_pixel(screen, &dst)) {
            SDL_Surface* flat = font.render_over(text, color, *under, screen->format);
            if (flat != nullptr && flat->w == dst.w && flat->h == dst.h) {
                copy_opaque(screen, flat, dst.x, dst.y);
                return;
            }
        }
    }
    SDL_Surface* rendered = font.render(text, color);
    if (rendered == nullptr) {
        return;
    }
    dst = SDL_Rect{x, y, rendered->w, rendered->h};
    if (on != nullptr) {
        on->cover(dst);
    }
    SDL_BlitSurface(rendered, nullptr, screen, &dst);
}

void blit_text_centered(SDL_Surface* screen, const Font& font, std::string_view text, Color color,
                        int cx, int cy, PanelInside* on, Shortcuts shortcuts) {
    if (screen == nullptr || text.empty()) {
        return;
    }
    const Rect box = Rect::centered_at(cx, cy, font.measure(text), font.height());
    blit_text_at(screen, font, text, color, box.x, box.y, on, shortcuts);
}

std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width) {
    if (const std::vector<std::string>* memo = font.find_wrap(text, max_width)) {
        return *memo;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrap_paragraph(text.substr(start, end == std::string_view::npos ? text.npos : end - start),
                       font, max_width, lines);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    font.store_wrap(text, max_width, lines);
    return lines;
}

}  // namespace relko

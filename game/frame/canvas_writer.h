// Lists a frame's canvas items in the room the last frame's left: an item
// like the one at its place is assigned over it, so a frame like the last
// allocates nothing.
#pragma once

#include "frame/canvas.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace boramnip {

class CanvasWriter {
  public:
    explicit CanvasWriter(Canvas& canvas) : items_(canvas.items) {}
    CanvasWriter(const CanvasWriter&) = delete;
    CanvasWriter& operator=(const CanvasWriter&) = delete;
    // Drops whatever the last frame listed beyond this one's items.
    ~CanvasWriter() { items_.resize(count_); }

    void panel(const relko::Rect& rect, relko::Color fill, relko::Color border, int radius,
               int border_width) {
        next<PanelShape>() = PanelShape{rect, fill, border, radius, border_width};
    }
    void fill(const relko::Rect& rect, relko::Color color) {
        next<PlainFill>() = PlainFill{rect, color};
    }
    void veil(std::uint8_t alpha) { next<Veil>() = Veil{alpha}; }
    void picture(std::string_view name, int fit, const relko::Rect& rect) {
        PicturePlace& place = next<PicturePlace>();
        place.name.assign(name);
        place.fit = fit;
        place.rect = rect;
    }
    void line(std::string_view text, int size, relko::Color color, int x, int y,
              bool on_panel = false) {
        TextLine& line = next<TextLine>();
        line.text.assign(text);
        line.size = size;
        line.color = color;
        line.x = x;
        line.y = y;
        line.on_panel = on_panel;
    }
    void focus(const relko::Rect& rect, relko::Color color) {
        next<FocusFrame>() = FocusFrame{rect, color};
    }

  private:
    template <class Item>
    Item& next() {
        if (count_ == items_.size()) {
            items_.emplace_back(std::in_place_type<Item>);
        }
        CanvasItem& item = items_[count_++];
        if (!std::holds_alternative<Item>(item)) {
            item.template emplace<Item>();
        }
        return std::get<Item>(item);
    }

    std::vector<CanvasItem>& items_;
    std::size_t count_ = 0;
};

}  // namespace boramnip

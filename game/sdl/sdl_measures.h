// The scene's measures from the fonts and pictures the frame is painted
// with: what the scene builder cannot know without SDL.
#pragma once

#include "frame/scene.h"
#include "sdl/font_shelf.h"

namespace boramnip {

class SdlMeasures : public SceneMeasures {
  public:
    explicit SdlMeasures(FontShelf& fonts) : fonts_(fonts) {}

    int wrapped_lines(const std::string& text, int size, int width) override;
    void wrap(std::string_view text, int size, int width, std::vector<std::string>& lines) override;
    int text_width(std::string_view text, int size) override;
    int text_height(int size) override;
    int line_skip(int size) override;
    std::optional<ScreenSize> picture_size(const std::string& name, int fit) override;

  private:
    FontShelf& fonts_;
};

}  // namespace boramnip

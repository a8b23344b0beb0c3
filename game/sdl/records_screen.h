// The desktop's records screen. Opening it reads the session log (only
// reads it) and writes the records report beside it; drawing shows the
// records' sentence, a bar for each of the last sessions' share of right
// answers, the latest session, and where the report went.
#pragma once

#include "core/layout.h"
#include "records/records_view.h"
#include "sdl/ui.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace boramnip {

class RecordsScreen {
  public:
    void open(const std::filesystem::path& log_file, relko::LogDay today);

    // What the screen shows, as texts and shares.
    const std::string& sentence() const { return sentence_; }
    const std::vector<SessionBar>& bars() const { return bars_; }
    const std::string& latest() const { return latest_; }  // "" without sessions
    const std::string& report_line() const { return report_line_; }

    // How often the log was read: a new reading is drawn anew.
    std::uint64_t reads() const { return reads_; }

    void draw(SDL_Surface* screen, const Layout& layout, const UIRenderer& ui) const;

  private:
    void draw_chart(SDL_Surface* screen, const relko::Rect& panel, const UIRenderer& ui) const;

    std::string sentence_;
    std::vector<SessionBar> bars_;
    std::string latest_;
    std::string report_line_;
    std::uint64_t reads_ = 0;
};

}  // namespace boramnip

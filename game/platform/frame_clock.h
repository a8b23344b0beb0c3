// Paces the frame loop: each tick waits out the rest of the frame.
#pragma once

#include <SDL.h>

namespace boramnip {

class FrameClock {
  public:
    // Waits until 1/fps seconds have passed since the previous tick.
    void tick(int fps);

  private:
    Uint64 last_count_ = 0;
};

}  // namespace boramnip

#include "display_size.h"
#include "entry.h"

#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[]) {
    // Settings first, before anything is printed: the window and type sizes
    // follow from the desktop size.
    boramnip::init_settings_from_display();
    return boramnip::run_desktop();
}

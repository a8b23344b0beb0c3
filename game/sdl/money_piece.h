// A plain stand-in for a money picture that cannot be shown (missing,
// damaged or refused): without it the board would show fewer pieces than
// the question adds up, and a right count would be scored wrong.
#pragma once

#include "shared/sdl_ptrs.h"

namespace boramnip {

// A rounded shape with the value written on it ("1,000원"), in the size the
// real picture takes in a max_size square: notes twice as wide as high,
// coins round. Transparent around the shape, like the pictures.
relko::SurfacePtr make_money_piece(int value, int max_size);

}  // namespace boramnip

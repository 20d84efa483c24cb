// Numbers in a tiny built-in 3 x 5 bitmap font.
#pragma once

#include "canvas.h"

namespace demo {

// Draws the decimal digits of `number` (>= 0) with their top-left corner at
// (x, y), each font pixel `scale` x `scale` canvas pixels, in `ink` on a
// one-font-pixel `outline` so the digits read on any background.
void DrawNumber(Canvas &canvas, int32_t x, int32_t y, int number, int32_t scale, Colour ink,
                Colour outline);

}  // namespace demo

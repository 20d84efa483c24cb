/*
 * Draws into a packed, top-down RGB buffer: Square and Frame reduce to Set, which drops
 * off-picture pixels, so shapes may overhang any edge.
 */
#include "canvas.h"

namespace demo {

void Canvas::Set(int32_t x, int32_t y, Colour c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Three bytes per pixel; the row offset is computed in size_t, not int32_t.
  uint8_t *p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

void Canvas::Square(int32_t x, int32_t y, int32_t r, Colour c) {
  for (int32_t dy = -r; dy <= r; ++dy)
    for (int32_t dx = -r; dx <= r; ++dx) Set(x + dx, y + dy, c);
}

void Canvas::Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thick, Colour c) {
  for (int32_t t = 0; t < thick; ++t) {
    for (int32_t i = 0; i < w; ++i) {
      Set(x + i, y + t, c);
      Set(x + i, y + h - 1 - t, c);
    }
    for (int32_t j = 0; j < h; ++j) {
      Set(x + t, y + j, c);
      Set(x + w - 1 - t, y + j, c);
    }
  }
}

}  // namespace demo

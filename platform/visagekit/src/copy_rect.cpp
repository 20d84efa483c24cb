/*
 * Copies the inclusive rectangle x1..x2, y1..y2 into a new image of the same mode; pixels outside
 * the source take the nearest edge pixel with replicate, else stay as MakeImage made them.
 */
#include <algorithm>
#include <cstring>

#include "geometry.h"

namespace vsk {

Image CopyRect(const Image &src, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool replicate) {
  const int32_t width = x2 - x1 + 1;
  const int32_t height = y2 - y1 + 1;
  const int32_t bpp = BytesPerPixel(src.mode);
  Image out = MakeImage(width, height, src.mode);
  // An empty source has no edge pixel to clamp to.
  if (src.Empty()) return out;
  for (int32_t y = 0; y < height; ++y) {
    // Sums are taken in 64 bits, so y1 + y cannot overflow.
    int64_t sy = int64_t{y1} + y;
    const bool rowInside = sy >= 0 && sy < src.height;
    if (!rowInside && !replicate) continue;
    sy = std::clamp<int64_t>(sy, 0, src.height - 1);
    const uint8_t *row = src.pixels.data() + sy * src.width * bpp;
    uint8_t *px = out.pixels.data() + static_cast<size_t>(y) * width * bpp;
    for (int32_t x = 0; x < width; ++x, px += bpp) {
      int64_t sx = int64_t{x1} + x;
      if (sx < 0 || sx >= src.width) {
        if (!replicate) continue;
        sx = std::clamp<int64_t>(sx, 0, src.width - 1);
      }
      std::memcpy(px, row + sx * bpp, bpp);
    }
  }
  return out;
}

}  // namespace vsk

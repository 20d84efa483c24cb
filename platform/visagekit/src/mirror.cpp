/*
 * Mirrors an image in place, swapping whole rows or whole pixels from both ends towards the
 * middle.
 */
#include <algorithm>

#include "geometry.h"

namespace vsk {

void Mirror(Image &image, bool horizontal) {
  const size_t bpp = BytesPerPixel(image.mode);
  const size_t rowBytes = image.width * bpp;
  uint8_t *data = image.pixels.data();
  if (!horizontal) {
    // Height 5 swaps rows 0 and 4, then 1 and 3, leaving row 2; heights 0 and 1 do nothing.
    for (int32_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(data + top * rowBytes, data + (top + 1) * rowBytes,
                       data + bottom * rowBytes);
    return;
  }
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t *row = data + y * rowBytes;
    for (int32_t left = 0, right = image.width - 1; left < right; ++left, --right)
      std::swap_ranges(row + left * bpp, row + (left + 1) * bpp, row + right * bpp);
  }
}

}  // namespace vsk

/*
 * Reads a vsk image's luma through picture_measures and measures how far a plane strays outside a
 * level range inside a region.
 */
#include "measures.h"

#include <algorithm>

namespace measure {

picture_measures::Plane LumaOf(const vsk::Image &image) {
  return picture_measures::LumaOf(image.pixels.data(), image.width, image.height,
                                  vsk::BytesPerPixel(image.mode));
}

double Overshoot(const picture_measures::Plane &test, double lo, double hi,
                 const picture_measures::Region &region) {
  double most = 0.0;
  for (int32_t y = 0; y < test.height; ++y)
    for (int32_t x = 0; x < test.width; ++x)
      if (region.Has(x, y)) most = std::max({most, test.At(x, y) - hi, lo - test.At(x, y)});
  return most;
}

}  // namespace measure

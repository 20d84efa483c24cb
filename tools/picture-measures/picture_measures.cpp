/*
 * Computes picture measures on Planes of doubles read from packed 8-bit pixels, restricted to a
 * Region mask of the same size. LumaOf and ChannelOf build planes and InsideMargin builds masks.
 * MeanGradient, Mean and Psnr visit only the pixels the mask marks and return fixed values when
 * there are none.
 */
#include "picture_measures.h"

#include <algorithm>
#include <cmath>

namespace picture_measures {

int64_t Region::Count() const {
  return std::count_if(inside.begin(), inside.end(), [](uint8_t v) { return v != 0; });
}

Plane LumaOf(const uint8_t *pixels, int32_t width, int32_t height, int32_t bpp) {
  Plane plane{width, height, std::vector<double>(static_cast<size_t>(width) * height)};
  for (size_t i = 0; i < plane.values.size(); ++i) {
    // Pixels have no row padding: pixel i starts at byte i × bpp, so the input must be tightly
    // packed.
    const uint8_t *p = pixels + i * bpp;
    // The weights sum to 1: white gives 255, and pure green (0,255,0) gives 149.685.
    plane.values[i] = bpp == 1 ? p[0] : 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
  return plane;
}

Plane ChannelOf(const uint8_t *pixels, int32_t width, int32_t height, int32_t bpp,
                int32_t channel) {
  Plane plane{width, height, std::vector<double>(static_cast<size_t>(width) * height)};
  for (size_t i = 0; i < plane.values.size(); ++i) plane.values[i] = pixels[i * bpp + channel];
  return plane;
}

Region InsideMargin(int32_t width, int32_t height, int32_t margin) {
  Region region{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
  // A margin of half a side or more leaves both loops empty and nothing inside. For 10×10 with
  // margin 3, rows and columns 3 to 6 are marked, a 4×4 block.
  for (int32_t y = margin; y < height - margin; ++y)
    for (int32_t x = margin; x < width - margin; ++x)
      region.inside[static_cast<size_t>(y) * width + x] = 1;
  return region;
}

double MeanGradient(const Plane &plane, const Region &region) {
  double sum = 0.0;
  int64_t count = 0;
  // The loops skip the outer ring so that all four neighbours exist; region pixels on the
  // picture's border are never counted.
  for (int32_t y = 1; y + 1 < plane.height; ++y)
    for (int32_t x = 1; x + 1 < plane.width; ++x) {
      if (!region.Has(x, y)) continue;
      const double gx = (plane.At(x + 1, y) - plane.At(x - 1, y)) / 2.0;
      const double gy = (plane.At(x, y + 1) - plane.At(x, y - 1)) / 2.0;
      sum += std::hypot(gx, gy);
      ++count;
    }
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

double Mean(const Plane &plane, const Region &region) {
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t y = 0; y < plane.height; ++y)
    for (int32_t x = 0; x < plane.width; ++x) {
      if (!region.Has(x, y)) continue;
      sum += plane.At(x, y);
      ++count;
    }
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

double Psnr(std::span<const Plane> a, std::span<const Plane> b, const Region &region) {
  double squares = 0.0;
  int64_t count = 0;
  // Every pair is indexed with a's size and the region's mask, so b and the region must be at
  // least that large. The squared differences of all pairs are pooled into one mean.
  for (size_t p = 0; p < a.size() && p < b.size(); ++p)
    for (int32_t y = 0; y < a[p].height; ++y)
      for (int32_t x = 0; x < a[p].width; ++x) {
        if (!region.Has(x, y)) continue;
        const double d = a[p].At(x, y) - b[p].At(x, y);
        squares += d * d;
        ++count;
      }
  // A zero error would make the logarithm infinite, so 99 is returned instead, as it is for an
  // empty region.
  if (count == 0 || squares == 0.0) return 99.0;
  // MSE 1 gives 10 · log10(65025) ≈ 48.13 dB; each tenfold rise in MSE takes 10 dB off.
  return 10.0 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(count)));
}

}  // namespace picture_measures

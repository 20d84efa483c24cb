/*
 * Maps each pixel of a frame to a palette index by serpentine Floyd-Steinberg error diffusion. One
 * template does the scan and the error bookkeeping and takes the nearest-entry search as a
 * callable. The fast and reference entry points therefore differ only in that search, and they
 * yield identical indices whenever both searches agree. Error travels in two rolling rows, the
 * current one and the one below, held in sixteenths and swapped after every row.
 */
#include "floyd_steinberg.h"

#include <algorithm>
#include <utility>

namespace flipreel {
namespace {

template <typename Nearest>
std::vector<uint8_t> Diffuse(const Bitmap &frame, const std::vector<Rgb> &palette,
                             const Nearest &nearest) {
  const int32_t w = frame.width;
  std::vector<uint8_t> indices(size_t(w) * size_t(frame.height));
  // One padding pixel at each end of both error rows absorbs the error that
  // leaves the frame sideways.
  std::vector<int32_t> here(size_t(w + 2) * 3, 0), below(size_t(w + 2) * 3, 0);
  for (int32_t y = 0; y < frame.height; ++y) {
    // Even rows run left to right and odd rows right to left; `first` is the column each row
    // starts from.
    const int32_t dir = (y % 2 == 0) ? 1 : -1;
    const int32_t first = dir > 0 ? 0 : w - 1;
    const uint8_t *src = frame.Row(y);
    uint8_t *out = indices.data() + size_t(y) * size_t(w);
    for (int32_t i = 0, x = first; i < w; ++i, x += dir) {
      // 1. The wanted colour: source plus the error that reached it.
      int32_t *e = &here[size_t(x + 1) * 3];
      int32_t want[3];
      // The error arrives in sixteenths, and adding 8 before the arithmetic shift rounds half up.
      // For example, e = 24 (1.5) gives 32 >> 4 = 2, and e = -24 (-1.5) gives -16 >> 4 = -1.
      for (int c = 0; c < 3; ++c) want[c] = std::clamp(src[x * 3 + c] + ((e[c] + 8) >> 4), 0, 255);
      // 2. The nearest palette entry.
      const int index = nearest(Rgb{uint8_t(want[0]), uint8_t(want[1]), uint8_t(want[2])});
      out[x] = uint8_t(index);
      // 3. Its error, spread ahead and below.
      const Rgb &got = palette[size_t(index)];
      const int32_t err[3] = {want[0] - got.r, want[1] - got.g, want[2] - got.b};
      // Slots are offset by one, so at the last pixel of a row the `ahead` and `aheadBelow`
      // targets land in padding slots 0 or w + 1. Those slots are never read, so that error is
      // dropped.
      int32_t *ahead = &here[size_t(x + 1 + dir) * 3];
      int32_t *behindBelow = &below[size_t(x + 1 - dir) * 3];
      int32_t *under = &below[size_t(x + 1) * 3];
      int32_t *aheadBelow = &below[size_t(x + 1 + dir) * 3];
      for (int c = 0; c < 3; ++c) {
        ahead[c] += err[c] * 7;
        behindBelow[c] += err[c] * 3;
        under[c] += err[c] * 5;
        aheadBelow[c] += err[c];
      }
    }
    // The row below becomes the current row. Clearing the old row keeps its leftovers, padding
    // included, out of the row after.
    std::swap(here, below);
    std::fill(below.begin(), below.end(), 0);
  }
  return indices;
}

}  // namespace

// The search tables are built once per frame and reused for every pixel.
std::vector<uint8_t> DitherFloydSteinberg(const Bitmap &frame, const std::vector<Rgb> &palette) {
  const NearestColourSearch search(palette);
  return Diffuse(frame, palette, [&](Rgb c) { return search.Find(c); });
}

std::vector<uint8_t> DitherFloydSteinbergReference(const Bitmap &frame,
                                                   const std::vector<Rgb> &palette) {
  return Diffuse(frame, palette, [&](Rgb c) { return NearestColourReference(palette, c); });
}

}  // namespace flipreel

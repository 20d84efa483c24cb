#include "measures.h"

#include <algorithm>
#include <cmath>

namespace measure {

Luma LumaOf(const vsk::Image &image) {
  Luma luma{image.width, image.height, {}};
  const int32_t bpp = vsk::BytesPerPixel(image.mode);
  luma.values.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < luma.values.size(); ++i) {
    const uint8_t *p = image.pixels.data() + i * bpp;
    luma.values[i] = bpp == 1 ? p[0] : 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
  return luma;
}

double MeanGradient(const Luma &luma, int32_t margin) {
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t y = std::max(margin, 1); y < luma.height - std::max(margin, 1); ++y)
    for (int32_t x = std::max(margin, 1); x < luma.width - std::max(margin, 1); ++x, ++count) {
      const double gx = (luma.At(x + 1, y) - luma.At(x - 1, y)) / 2.0;
      const double gy = (luma.At(x, y + 1) - luma.At(x, y - 1)) / 2.0;
      sum += std::sqrt(gx * gx + gy * gy);
    }
  return count > 0 ? sum / count : 0.0;
}

double Psnr(const Luma &test, const Luma &reference, int32_t margin) {
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t y = margin; y < test.height - margin; ++y)
    for (int32_t x = margin; x < test.width - margin; ++x, ++count) {
      const double d = test.At(x, y) - reference.At(x, y);
      sum += d * d;
    }
  if (count == 0) return 0.0;
  return sum == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / (sum / count));
}

double Overshoot(const Luma &test, double lo, double hi, int32_t margin) {
  double most = 0.0;
  for (int32_t y = margin; y < test.height - margin; ++y)
    for (int32_t x = margin; x < test.width - margin; ++x)
      most = std::max({most, test.At(x, y) - hi, lo - test.At(x, y)});
  return most;
}

}  // namespace measure

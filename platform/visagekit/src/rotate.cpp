// Rotation by inverse mapping: output pixel q takes the bilinear sample of
// the source at c + R^-1 (q - c). Pixel (i, j) sits at the point (i, j), the
// same convention as feature points, so a point turned by R about c lands on
// the pixel its content moved to.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry.h"

namespace vsk {
namespace {

// Bilinear sample at (x, y), clamped to the first and last pixel centres so
// that outside positions repeat the nearest edge pixel.
void Sample(const Image &src, double x, double y, uint8_t *out) {
  const int32_t bpp = BytesPerPixel(src.mode);
  x = std::clamp(x, 0.0, static_cast<double>(src.width - 1));
  y = std::clamp(y, 0.0, static_cast<double>(src.height - 1));
  const int32_t x0 = static_cast<int32_t>(x);
  const int32_t y0 = static_cast<int32_t>(y);
  const int32_t x1 = std::min(x0 + 1, src.width - 1);
  const int32_t y1 = std::min(y0 + 1, src.height - 1);
  const double fx = x - x0;
  const double fy = y - y0;
  auto at = [&](int32_t px, int32_t py) {
    return src.pixels.data() + (static_cast<size_t>(py) * src.width + px) * bpp;
  };
  const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
  for (int32_t k = 0; k < bpp; ++k) {
    const double top = a[k] + (b[k] - a[k]) * fx;
    const double bottom = c[k] + (d[k] - c[k]) * fx;
    out[k] = ToByte(top + (bottom - top) * fy);
  }
}

}  // namespace

Image Rotate(const Image &src, double degrees, double cx, double cy) {
  Image out = MakeImage(src.width, src.height, src.mode);
  if (src.Empty()) return out;
  const double radians = degrees * std::numbers::pi / 180.0;
  const double cosA = std::cos(radians);
  const double sinA = std::sin(radians);
  const int32_t bpp = BytesPerPixel(src.mode);
  uint8_t *px = out.pixels.data();
  for (int32_t y = 0; y < src.height; ++y) {
    const double dy = y - cy;
    for (int32_t x = 0; x < src.width; ++x, px += bpp) {
      const double dx = x - cx;
      Sample(src, dx * cosA + dy * sinA + cx, -dx * sinA + dy * cosA + cy, px);
    }
  }
  return out;
}

}  // namespace vsk

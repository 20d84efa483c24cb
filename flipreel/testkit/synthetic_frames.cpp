/*
 * Generates deterministic test frames: a smooth gradient, a shaded head on a graded background,
 * and vertical colour bands. Each starts from a black frame and sets every pixel from its position
 * plus the phase or band count, so equal arguments always give equal pixels.
 */
#include "synthetic_frames.h"

#include <algorithm>
#include <cmath>

namespace flipreel::testkit {
namespace {

Bitmap Blank(int32_t width, int32_t height) {
  Bitmap frame;
  frame.width = width;
  frame.height = height;
  frame.rgb.assign(size_t(width) * size_t(height) * 3, 0);
  return frame;
}

// Rounds to nearest and then clamps. For example, 255.6 becomes 256 and then 255, and -0.4 becomes
// 0.
uint8_t ToByte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// A small deterministic hash noise in [-1, 1] for skin texture.
double Noise(int32_t x, int32_t y) {
  // The multiplications wrap modulo 2^32.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits span 0..65535, so 0 maps to -1 and 65535 maps to 1.
  return double(h & 0xFFFF) / 32767.5 - 1.0;
}

}  // namespace

Bitmap GradientFrame(int32_t width, int32_t height, int phase) {
  Bitmap frame = Blank(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t *p = frame.rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
      // Using max(1, …) keeps one-pixel sides from dividing by zero; u and v run from 0 to 1
      // across the frame.
      const double u = double(x) / std::max(1, width - 1), v = double(y) / std::max(1, height - 1);
      p[0] = ToByte(255.0 * u);
      p[1] = ToByte(255.0 * v);
      // Each phase step shifts the blue wave by 0.2 radians.
      p[2] = ToByte(128.0 + 127.0 * std::sin(3.0 * (u + v) + 0.2 * phase));
    }
  return frame;
}

Bitmap HeadFrame(int32_t width, int32_t height, int phase) {
  Bitmap frame = Blank(width, height);
  // The phase sways the head sideways by at most 3% of the width.
  const double cx = width * (0.5 + 0.03 * std::sin(0.3 * phase)), cy = height * 0.5;
  const double rx = width * 0.28, ry = height * 0.38;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t *p = frame.rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
      const double v = double(y) / std::max(1, height - 1);
      double r = 235 - 60 * v, g = 240 - 40 * v, b = 250 - 20 * v;  // background
      // The pixel lies inside the head's ellipse when d2 < 1.
      const double dx = (x - cx) / rx, dy = (y - cy) / ry, d2 = dx * dx + dy * dy;
      if (d2 < 1.0) {
        // Lambert-like shading of an ellipsoid lit from the upper left.
        const double nz = std::sqrt(1.0 - d2);
        const double light = std::clamp(0.35 + 0.65 * (nz * 0.8 - dx * 0.35 - dy * 0.45), 0.0, 1.0);
        const double grain = 4.0 * Noise(x, y);
        r = 60 + 175 * light + grain;
        g = 40 + 130 * light + grain;
        b = 30 + 100 * light + grain;
        const double ex = std::fabs(dx) - 0.38, ey = dy + 0.2;  // two eyes
        // The eyes are small ellipses centred at dx = ±0.38, dy = -0.2.
        if (ex * ex + ey * ey * 4 < 0.012) r = g = b = 40;
        const double mx = dx, my = dy - 0.45;  // the mouth
        if (mx * mx * 0.5 + my * my * 12 < 0.03) {
          r = 150;
          g = 50;
          b = 60;
        }
      }
      p[0] = ToByte(r);
      p[1] = ToByte(g);
      p[2] = ToByte(b);
    }
  return frame;
}

Bitmap BandFrame(int32_t width, int32_t height, int colours) {
  Bitmap frame = Blank(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Gives band k = floor(x × colours / width) in 0..colours-1, in 64-bit so the product cannot
      // overflow. For example, width 10 and 4 colours give x 0..2 → 0, 3..4 → 1, 5..7 → 2, 8..9 →
      // 3.
      const int k = int(int64_t(x) * colours / width);
      uint8_t *p = frame.rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
      // The red and blue products wrap modulo 256, but green 255 - k differs for every k up to
      // 255, so each band has its own colour.
      p[0] = uint8_t(k * 37);
      p[1] = uint8_t(255 - k);
      p[2] = uint8_t(k * 101);
    }
  return frame;
}

}  // namespace flipreel::testkit

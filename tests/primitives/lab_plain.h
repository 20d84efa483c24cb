// The two Lab conversions written out plainly, one pixel at a time, as the
// oracle the primitives must match bit for bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lab_plain {

inline float Curve(float t) {
  if (t > 0.008856f)
    return static_cast<float>(std::pow(static_cast<double>(t), 0.3333333432674408));
  return 7.787f * t + 0.13793103f;
}

// B, G, R bytes at s to L, a + 128, b + 128 at d.
inline void BgrToLab(const uint8_t *s, uint8_t *d) {
  const float b = s[0], g = s[1], r = s[2];
  const float X = ((0.180423f * b + 0.35758f * g) + 0.412453f * r) / 242.366f;
  const float Y = ((0.072169f * b + 0.71516f * g) + 0.212671f * r) / 255.0f;
  const float Z = ((0.950227f * b + 0.119193f * g) + 0.019334f * r) / 277.632f;
  const float hx = Curve(X), hy = Curve(Y), hz = Curve(Z);
  const float L = Y > 0.008856f ? 116.0f * hy - 16.0f : 903.3f * Y;
  d[0] = static_cast<uint8_t>(static_cast<int32_t>(L * 255.0f / 100.0f + 0.5f));
  d[1] = static_cast<uint8_t>(static_cast<int32_t>((hx - hy) * 500.0f + 128.5f));
  d[2] = static_cast<uint8_t>(static_cast<int32_t>((hy - hz) * 200.0f + 128.5f));
}

// L, A, B bytes at s to B, G, R bytes at d.
inline void LabToBgr(const uint8_t *s, uint8_t *d) {
  const float fy = (static_cast<float>(s[0]) * 100.0f / 255.0f + 16.0f) / 116.0f;
  const float fx = static_cast<float>(s[1] - 128) / 500.0f + fy;
  const float fz = fy - (static_cast<float>(s[2]) - 128.0f) / 200.0f;
  const float X = ((242.366f * fx) * fx) * fx;
  const float Y = ((255.0f * fy) * fy) * fy;
  const float Z = ((277.632f * fz) * fz) * fz;
  const float out[3] = {(0.055648f * X - 0.204043f * Y) + 1.057311f * Z,
                        (-0.969256f * X + 1.875991f * Y) + 0.041556f * Z,
                        (3.240479f * X - 1.53715f * Y) - 0.498535f * Z};
  for (int k = 0; k < 3; ++k)
    d[k] = static_cast<uint8_t>(
        std::clamp(static_cast<int>(static_cast<double>(out[k]) + 0.5), 0, 255));
}

}  // namespace lab_plain

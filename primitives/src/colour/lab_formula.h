// The per-pixel arithmetic of B, G, R to Lab around the curve, shared by
// every form: the three curve inputs of a pixel, and the three output bytes
// from the curve values. Single precision in the order written, no
// contraction.
#pragma once

#include <cstdint>

#include "colour/lab_curve.h"

namespace prim::colour {

// The curve inputs X / Xn, Y / Yn and Z / Zn of linear bytes b, g, r.
struct CurveInputs {
  float x, y, z;
};

inline CurveInputs CurveInputsOf(float b, float g, float r) {
  return {((0.180423f * b + 0.35758f * g) + 0.412453f * r) / 242.366f,
          ((0.072169f * b + 0.71516f * g) + 0.212671f * r) / 255.0f,
          ((0.950227f * b + 0.119193f * g) + 0.019334f * r) / 277.632f};
}

// L, a + 128 and b + 128 as bytes from Y and the curve values hx, hy, hz.
// 8-bit inputs keep every result inside 0..255, so no clamp is needed.
inline void StoreLab(float y, float hx, float hy, float hz, uint8_t *d) {
  const float L = y > LabCurve::kKnee ? 116.0f * hy - 16.0f : 903.3f * y;
  d[0] = static_cast<uint8_t>(static_cast<int32_t>(L * 255.0f / 100.0f + 0.5f));
  d[1] = static_cast<uint8_t>(static_cast<int32_t>((hx - hy) * 500.0f + 128.5f));
  d[2] = static_cast<uint8_t>(static_cast<int32_t>((hy - hz) * 200.0f + 128.5f));
}

// One pixel by the plain curve (pow): the form every other one must match.
inline void PlainBgrToLab(const uint8_t *s, uint8_t *d) {
  const CurveInputs t = CurveInputsOf(s[0], s[1], s[2]);
  StoreLab(t.y, LabCurve::Plain(t.x), LabCurve::Plain(t.y), LabCurve::Plain(t.z), d);
}

}  // namespace prim::colour

// BGRToLab_8u_C3: linear B, G, R to 8-bit Lab in single precision; the cube
// root is taken in double with one third rounded to single precision.
#include <cstddef>

#include "colour/lab_curve.h"
#include "colour/pixel_loop.h"
#include "primitives/colour.h"

extern "C" int32_t BGRToLab_8u_C3(const uint8_t* src, int32_t srcStep,
                                  uint8_t* dst, int32_t dstStep, TSizei roi) {
  const prim::colour::LabCurve& curve = prim::colour::LabCurve::Instance();
  return prim::colour::ConvertPixels(
      src, srcStep, dst, dstStep, roi, [&curve](const uint8_t* s, uint8_t* d) {
        const float b = s[0], g = s[1], rr = s[2];
        const float X =
            ((0.180423f * b + 0.35758f * g) + 0.412453f * rr) / 242.366f;
        const float Y =
            ((0.072169f * b + 0.71516f * g) + 0.212671f * rr) / 255.0f;
        const float Z =
            ((0.950227f * b + 0.119193f * g) + 0.019334f * rr) / 277.632f;
        const float hx = curve(X), hy = curve(Y), hz = curve(Z);
        const float L = Y > 0.008856f ? 116.0f * hy - 16.0f : 903.3f * Y;
        // 8-bit inputs keep every result inside 0..255, so no clamp is needed.
        d[0] = static_cast<uint8_t>(
            static_cast<int32_t>(L * 255.0f / 100.0f + 0.5f));
        d[1] = static_cast<uint8_t>(
            static_cast<int32_t>((hx - hy) * 500.0f + 128.5f));
        d[2] = static_cast<uint8_t>(
            static_cast<int32_t>((hy - hz) * 200.0f + 128.5f));
      });
}

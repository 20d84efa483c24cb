// BGRToLab_8u_C3: linear B, G, R to 8-bit Lab in single precision; the cube
// root is taken in double with one third rounded to single precision.
#include <cstddef>

#include "colour/lab_curve.h"
#include "colour/pixel_loop.h"
#include "primitives/colour.h"

namespace {

// One run of up to LabCurve::kBatch pixels: the three curve inputs of each
// pixel, the curve over each, then the three bytes. Built for baseline
// x86-64 and for AVX2 (chosen at load time): the same single- and
// double-precision operations lane by lane, no contraction, so the same
// bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void LabRun(const prim::colour::LabCurve& curve, const uint8_t* s, uint8_t* d,
            int32_t n) {
  constexpr int32_t kBatch = prim::colour::LabCurve::kBatch;
  float X[kBatch], Y[kBatch], Z[kBatch], hx[kBatch], hy[kBatch], hz[kBatch];
  for (int32_t i = 0; i < n; ++i) {
    const float b = s[3 * i], g = s[3 * i + 1], r = s[3 * i + 2];
    X[i] = ((0.180423f * b + 0.35758f * g) + 0.412453f * r) / 242.366f;
    Y[i] = ((0.072169f * b + 0.71516f * g) + 0.212671f * r) / 255.0f;
    Z[i] = ((0.950227f * b + 0.119193f * g) + 0.019334f * r) / 277.632f;
  }
  curve.Apply(X, hx, n);
  curve.Apply(Y, hy, n);
  curve.Apply(Z, hz, n);
  for (int32_t i = 0; i < n; ++i) {
    const float L = Y[i] > 0.008856f ? 116.0f * hy[i] - 16.0f : 903.3f * Y[i];
    // 8-bit inputs keep every result inside 0..255, so no clamp is needed.
    d[3 * i] =
        static_cast<uint8_t>(static_cast<int32_t>(L * 255.0f / 100.0f + 0.5f));
    d[3 * i + 1] = static_cast<uint8_t>(
        static_cast<int32_t>((hx[i] - hy[i]) * 500.0f + 128.5f));
    d[3 * i + 2] = static_cast<uint8_t>(
        static_cast<int32_t>((hy[i] - hz[i]) * 200.0f + 128.5f));
  }
}

}  // namespace

extern "C" int32_t BGRToLab_8u_C3(const uint8_t* src, int32_t srcStep,
                                  uint8_t* dst, int32_t dstStep, TSizei roi) {
  const prim::colour::LabCurve& curve = prim::colour::LabCurve::Instance();
  constexpr int32_t kBatch = prim::colour::LabCurve::kBatch;
  return prim::colour::ConvertRuns(
      src, srcStep, dst, dstStep, roi, kBatch,
      [&curve](const uint8_t* s, uint8_t* d, int32_t n) {
        LabRun(curve, s, d, n);
      });
}

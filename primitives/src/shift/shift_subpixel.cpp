// ShiftSubpixel_8u_C1 and _C4: plan the four 14-bit weights once, then one
// integer pass of the 2 x 2 mix over the plane or the interleaved pixels.
#include <cmath>

#include "detail/checks.h"
#include "detail/rows.h"
#include "primitives/shift.h"
#include "shift/mix_kernels.h"
#include "shift/mix_rows_8u.h"

namespace prim::shift {
namespace {

// Fraction in [0, 1): the whole part is dropped, a negative rest wraps.
float Fraction(float d) {
  const float whole = std::trunc(d);
  float f = d - whole;
  if (f < 0.0f) f = (1.0f + d) - whole;
  return f;
}

IntMix PlanWeights(float dx, float dy) {
  const uint16_t wx = static_cast<uint16_t>(static_cast<int32_t>(Fraction(dx) * 16384.0f + 0.5f));
  const uint16_t wy = static_cast<uint16_t>(static_cast<int32_t>(Fraction(dy) * 16384.0f + 0.5f));
  const uint16_t u = static_cast<uint16_t>(16384 - wx);
  const uint16_t v = static_cast<uint16_t>(16384 - wy);
  // Each weight is one more than the truncated quotient, so the sum runs 1
  // to 4 over 16384 and the largest weight gives the excess back.
  auto weight = [](uint32_t a, uint32_t b) { return static_cast<uint16_t>((a * b + 16384) >> 14); };
  int32_t w[4] = {weight(u, v), weight(u, wy), weight(wx, v), weight(wx, wy)};  // 00, 10, 01, 11
  const int32_t excess = 16384 - (w[0] + w[1] + w[2] + w[3]);
  if (excess < 0) {
    int32_t largest = 0;
    for (int32_t i = 1; i < 4; ++i)
      if (w[i] > w[largest]) largest = i;
    w[largest] += excess;
  }
  return {static_cast<int16_t>(w[0]),
          static_cast<int16_t>(w[2]),
          static_cast<int16_t>(w[1]),
          static_cast<int16_t>(w[3]),
          8192,
          14};
}

}  // namespace
}  // namespace prim::shift

namespace prim::shift {
namespace {

// The checks and the plan shared by the plane and the interleaved entry.
template <int Channels>
int32_t Shift8u(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                float dx, float dy) {
  if (int32_t st = detail::CheckNotNull({src, dst})) return st;
  if (int32_t st = detail::CheckSize(roi)) return st;
  const int64_t rowBytes = int64_t{roi.width} * Channels;
  if (srcStep < rowBytes || dstStep < rowBytes) return PRIM_BAD_STEP;
  // A NaN or infinite offset has no fraction; refusing it keeps it away from
  // the integer weights.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return PRIM_BAD_ARGUMENT;
  MixPlain8u<Channels>(BestMixForm(), src, srcStep, dst, dstStep, roi, PlanWeights(dx, dy));
  return PRIM_OK;
}

}  // namespace
}  // namespace prim::shift

extern "C" int32_t ShiftSubpixel_8u_C1(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                       int32_t dstStep, TSizei roi, float dx, float dy) {
  return prim::shift::Shift8u<1>(src, srcStep, dst, dstStep, roi, dx, dy);
}

extern "C" int32_t ShiftSubpixel_8u_C4(const uint8_t *src, int32_t srcStep, uint8_t *dst,
                                       int32_t dstStep, TSizei roi, float dx, float dy) {
  return prim::shift::Shift8u<4>(src, srcStep, dst, dstStep, roi, dx, dy);
}

// 8-bit planes to float and back.
#include "detail/checks.h"
#include "detail/rounding.h"
#include "detail/simd_rows.h"
#include "layout/copy_rows.h"
#include "primitives/layout.h"

namespace {

using prim::detail::CheckNotNull;
using prim::detail::CheckSize;
using prim::detail::CheckStepsPositive;
using prim::detail::Packed;
using prim::detail::WalkRows;

// Conversions also reject non-positive steps, tested after the null pointers and the size.
int32_t CheckConversion(const void *src, int32_t srcStep, const void *dst, int32_t dstStep,
                        TSizei roi) {
  if (int32_t s = CheckNotNull({src, dst}); s != PRIM_OK) return s;
  if (int32_t s = CheckSize(roi); s != PRIM_OK) return s;
  return CheckStepsPositive({srcStep, dstStep});
}

}  // namespace

extern "C" {

int32_t Convert_8u32f_C1(const uint8_t *src, int32_t srcStep, float *dst, int32_t dstStep,
                         TSizei roi) {
  if (int32_t s = CheckConversion(src, srcStep, dst, dstStep, roi); s != PRIM_OK) {
    return s;
  }
  // The float side holds 4 bytes a pixel, so its step is tested against 4 × width and the byte
  // side's step against width.
  const bool packed = Packed(srcStep, roi.width) && Packed(dstStep, 4LL * roi.width);
  prim::layout::WalkRows(src, srcStep, dst, dstStep, WalkRows(roi.width, roi.height, packed),
                         [](const uint8_t *__restrict s, float *__restrict d, std::ptrdiff_t n) {
                           // BytesToFloats converts a leading part of the run and returns how many
                           // it did. The loop converts the rest, exactly, since every byte value
                           // fits in a float.
                           std::ptrdiff_t x = prim::detail::BytesToFloats(s, d, n);
                           for (; x < n; ++x) d[x] = s[x];
                         });
  return PRIM_OK;
}

int32_t Convert_32f8u_C1(const float *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                         TSizei roi, int32_t roundMode) {
  if (int32_t s = CheckConversion(src, srcStep, dst, dstStep, roi); s != PRIM_OK) {
    return s;
  }
  const bool packed = Packed(dstStep, roi.width) && Packed(srcStep, 4LL * roi.width);
  // WithRounding turns the run-time roundMode into the compile-time Rounding R used by the lambda,
  // so the rounding choice is fixed inside the inner loop.
  prim::detail::WithRounding(roundMode, [&]<prim::detail::Rounding R>() {
    prim::layout::WalkRows(src, srcStep, dst, dstStep, WalkRows(roi.width, roi.height, packed),
                           [](const float *__restrict s, uint8_t *__restrict d, std::ptrdiff_t n) {
                             std::ptrdiff_t x = 0;
                             // Only ties-to-even has a vector path. Other modes, and the tail, go
                             // element by element through ClampRound.
                             if constexpr (R == prim::detail::Rounding::kNearestEven)
                               x = prim::detail::FloatsToBytesNearestEven(s, d, n);
                             for (; x < n; ++x) d[x] = prim::detail::ClampRound<R, uint8_t>(s[x]);
                           });
  });
  return PRIM_OK;
}

}  // extern "C"

// The shared frame of the Lab conversions: check the arguments, then apply a
// per-pixel conversion to every 3-byte pixel of the ROI.
#pragma once

#include <cstddef>
#include <cstdint>

#include "detail/checks.h"
#include "detail/rows.h"

namespace prim::colour {

// Tests null pointers, then the size (the steps are not tested), then calls
// convert(const uint8_t* in, uint8_t* out, int32_t pixels) over each ROI row
// in runs of at most `run` pixels.
template <class Convert>
int32_t ConvertRuns(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep, TSizei roi,
                    int32_t run, Convert convert) {
  if (int32_t st = detail::CheckNotNull({src, dst})) return st;
  if (int32_t st = detail::CheckSize(roi)) return st;
  for (int32_t r = 0; r < roi.height; ++r) {
    const uint8_t *s = detail::RowAt(src, r, srcStep);
    uint8_t *d = detail::RowAt(dst, r, dstStep);
    for (int32_t x = 0; x < roi.width; x += run) {
      const int32_t n = roi.width - x < run ? roi.width - x : run;
      convert(s + 3 * static_cast<ptrdiff_t>(x), d + 3 * static_cast<ptrdiff_t>(x), n);
    }
  }
  return PRIM_OK;
}

// The same checks, then convert(const uint8_t* in, uint8_t* out) pixel by
// pixel.
template <class Convert>
int32_t ConvertPixels(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                      TSizei roi, Convert convert) {
  return ConvertRuns(src, srcStep, dst, dstStep, roi, roi.width,
                     [&](const uint8_t *s, uint8_t *d, int32_t n) {
                       for (int32_t x = 0; x < n; ++x) convert(s + 3 * x, d + 3 * x);
                     });
}

}  // namespace prim::colour

// The shared frame of the Lab conversions: check the arguments, then apply a
// per-pixel conversion to every 3-byte pixel of the ROI.
#pragma once

#include <cstdint>

#include "detail/checks.h"
#include "detail/rows.h"

namespace prim::colour {

// Tests null pointers, then the size (the steps are not tested), then calls
// convert(const uint8_t* in, uint8_t* out) pixel by pixel.
template <class Convert>
int32_t ConvertPixels(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                      int32_t dstStep, TSizei roi, Convert convert) {
  if (int32_t st = detail::CheckNotNull({src, dst})) return st;
  if (int32_t st = detail::CheckSize(roi)) return st;
  for (int32_t r = 0; r < roi.height; ++r) {
    const uint8_t* s = detail::RowAt(src, r, srcStep);
    uint8_t* d = detail::RowAt(dst, r, dstStep);
    for (int32_t x = 0; x < roi.width; ++x, s += 3, d += 3) convert(s, d);
  }
  return PRIM_OK;
}

}  // namespace prim::colour

// FilterRowBorder_32f_C1 and its work-size query: the horizontal pass of the
// separable filters. Interior outputs read the source row in place, tap by
// tap over the whole run so the loop vectorises; the few outputs whose
// window passes an end read border-extended values. Both add the products in
// tap order, so every output has the same rounding whichever way it is made.
#include "detail/border_index.h"
#include "primitives/filter.h"

#include <cstddef>
#include <cstdint>

namespace {

void FilterRow(const float* s, float* out, int32_t w, const float* kernel, int32_t n,
               int32_t anchor, int32_t kind, float borderValue) {
  // 1. Interior: outputs anchor .. w - n + anchor, windows inside the row.
  const int32_t interior = w - n + 1;
  if (interior > 0) {
    float* o = out + anchor;
    for (int32_t x = 0; x < interior; ++x) o[x] = kernel[0] * s[x];
    for (int32_t j = 1; j < n; ++j) {
      const float kj = kernel[j];
      const float* sj = s + j;
      for (int32_t x = 0; x < interior; ++x) o[x] += kj * sj[x];
    }
  }
  // 2. Ends: every output whose window reaches past either end.
  for (int32_t x = 0; x < w; ++x) {
    if (interior > 0 && x >= anchor && x < anchor + interior) {
      x = anchor + interior - 1;
      continue;
    }
    const int64_t start = int64_t{x} - anchor;
    float sum = kernel[0] * prim::detail::BorderValueAt(s, w, kind, borderValue, start);
    for (int32_t j = 1; j < n; ++j)
      sum += kernel[j] * prim::detail::BorderValueAt(s, w, kind, borderValue, start + j);
    out[x] = sum;
  }
}

}  // namespace

extern "C" {

int32_t FilterRowBorder_32f_C1(const float* src, int32_t srcStep, float* const* dstRows,
                               TSizei size, const float* kernel, int32_t kernelLength,
                               int32_t anchor, int32_t borderKind, float borderValue,
                               uint8_t* work) {
  if (!src || !dstRows || !kernel || !work) return PRIM_NULL_POINTER;
  if (size.height < 1 || size.width < 1 || kernelLength < 1) return PRIM_BAD_SIZE;
  if (anchor < 0 || anchor >= kernelLength) return PRIM_BAD_ANCHOR;
  if (srcStep < 4 * int64_t{size.width}) return PRIM_BAD_STEP;
  if (srcStep % 4 != 0) return PRIM_BAD_STEP_MULTIPLE;
  if (borderKind < 0 || borderKind > 4) return PRIM_BAD_ARGUMENT;
  const auto* base = reinterpret_cast<const uint8_t*>(src);
  for (int32_t r = 0; r < size.height; ++r) {
    if (!dstRows[r]) return PRIM_NULL_POINTER;
    const auto* row = reinterpret_cast<const float*>(base + static_cast<ptrdiff_t>(r) * srcStep);
    FilterRow(row, dstRows[r], size.width, kernel, kernelLength, anchor, borderKind, borderValue);
  }
  return PRIM_OK;
}

int32_t FilterRowBorderBufferSize_32f_C1(TSizei size, int32_t kernelLength, int32_t* bytes) {
  if (!bytes) return PRIM_NULL_POINTER;
  if (size.width < 1 || size.height < 1 || kernelLength < 1) return PRIM_BAD_SIZE;
  // Room for the edge row of 3n - 3 values after aligning to 32 bytes; the
  // bound is formed in 64 bits and refused when it does not fit.
  const int64_t need = 128 * int64_t{kernelLength} + 96;
  if (need > INT32_MAX) return PRIM_BAD_SIZE;
  *bytes = static_cast<int32_t>(need);
  return PRIM_OK;
}

}  // extern "C"

// FilterRowBorder_32f_C1 and its work-size query: the horizontal pass of the
// separable filters. Interior outputs read the source row in place; the
// outputs whose window passes an end read an edge row of border-extended
// values built in the work area (3n - 3 values, or the whole row between
// its borders when the row is shorter than the kernel). All add the products
// in tap order, so every output has the same rounding whichever way it is
// made.
#include <cstddef>
#include <cstdint>

#include "detail/border_index.h"
#include "filter/tap_sums.h"
#include "primitives/filter.h"

namespace {

struct RowFilter {
  const float *kernel;
  int32_t n, anchor, kind;
  float borderValue;
  float *edge;  // work area, room for 2n - 1 values at least

  // Outputs first .. first + count - 1 through an edge row of positions
  // first - anchor on.
  void Edge(const float *s, int32_t w, float *out, int32_t first, int32_t count) const {
    const int64_t from = int64_t{first} - anchor;
    for (int32_t t = 0; t < count + n - 1; ++t)
      edge[t] = prim::detail::BorderValueAt(s, w, kind, borderValue, from + t);
    const float *e = edge;
    prim::filter::TapSums(out + first, count, kernel, n, &e, 0, 1);
  }

  void Row(const float *s, float *out, int32_t w) const {
    const int32_t interior = w - n + 1;
    if (interior <= 0) {
      Edge(s, w, out, 0, w);
      return;
    }
    // Left end, interior (windows inside the row), right end.
    if (anchor > 0) Edge(s, w, out, 0, anchor);
    prim::filter::TapSums(out + anchor, interior, kernel, n, &s, 0, 1);
    if (n - 1 - anchor > 0) Edge(s, w, out, anchor + interior, n - 1 - anchor);
  }
};

}  // namespace

extern "C" {

int32_t FilterRowBorder_32f_C1(const float *src, int32_t srcStep, float *const *dstRows,
                               TSizei size, const float *kernel, int32_t kernelLength,
                               int32_t anchor, int32_t borderKind, float borderValue,
                               uint8_t *work) {
  if (!src || !dstRows || !kernel || !work) return PRIM_NULL_POINTER;
  if (size.height < 1 || size.width < 1 || kernelLength < 1) return PRIM_BAD_SIZE;
  if (anchor < 0 || anchor >= kernelLength) return PRIM_BAD_ANCHOR;
  if (srcStep < 4 * int64_t{size.width}) return PRIM_BAD_STEP;
  if (srcStep % 4 != 0) return PRIM_BAD_STEP_MULTIPLE;
  if (borderKind < 0 || borderKind > 4) return PRIM_BAD_ARGUMENT;
  auto *edge = reinterpret_cast<float *>((reinterpret_cast<uintptr_t>(work) + 31) & ~uintptr_t{31});
  const RowFilter filter{kernel, kernelLength, anchor, borderKind, borderValue, edge};
  const auto *base = reinterpret_cast<const uint8_t *>(src);
  for (int32_t r = 0; r < size.height; ++r) {
    if (!dstRows[r]) return PRIM_NULL_POINTER;
    const auto *row = reinterpret_cast<const float *>(base + static_cast<ptrdiff_t>(r) * srcStep);
    filter.Row(row, dstRows[r], size.width);
  }
  return PRIM_OK;
}

int32_t FilterRowBorderBufferSize_32f_C1(TSizei size, int32_t kernelLength, int32_t *bytes) {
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

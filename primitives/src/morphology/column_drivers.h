// Column driver templates: every source row goes through the row kernel
// once, into a ring of filtered rows; each destination row is the extreme of
// the filtered rows its clamped window names.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "detail/rows.h"
#include "morphology/byte_vectors.h"
#include "morphology/extreme_ops.h"
#include "morphology/morph_kernels.h"

namespace prim::morphology {

// Height 1: the row kernel writes straight into the destination.
inline void ColumnSingleRow(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                            TSizei roi, int32_t, TSizei rect, TPointi anchor, RowKernel kernel,
                            uint8_t **) {
  for (int32_t r = 0; r < roi.height; ++r)
    kernel(detail::RowAt(src, r, srcStep), detail::RowAt(dst, r, dstStep), roi.width, rect.width,
           anchor.x);
}

// dst = Op over the rows rows(first) .. rows(last), last > first.
template <class Op, class Bytes, class Rows>
__attribute__((always_inline)) inline void CombineRange(Rows rows, int32_t first, int32_t last,
                                                        uint8_t *dst, std::ptrdiff_t n) {
  Bytes::template Combine<Op>(rows(first), rows(first + 1), dst, n);
  for (int32_t r = first + 2; r <= last; ++r) Bytes::template Combine<Op>(rows(r), dst, dst, n);
}

// FixedHeight 0 serves any height and rings over min(h, H) slots. The
// drivers of heights 3 and 5 (ROIs of at least 2h rows) ring over h + 1 slots
// and write two rows a step where both windows lie inside the ROI: the h - 1
// rows the windows share are combined once. Rows are combined in vectors of
// kBytes bytes (inlined, as the row kernels).
template <class Op, int FixedHeight, int kBytes = 16>
__attribute__((always_inline)) inline void ColumnExtreme(const uint8_t *src, int32_t srcStep,
                                                         uint8_t *dst, int32_t dstStep, TSizei roi,
                                                         int32_t channels, TSizei rect,
                                                         TPointi anchor, RowKernel kernel,
                                                         uint8_t **slots) {
  using Bytes = ByteVectors<kBytes>;
  const int32_t h = FixedHeight ? FixedHeight : rect.height;
  if (h == 1) {
    ColumnSingleRow(src, srcStep, dst, dstStep, roi, channels, rect, anchor, kernel, slots);
    return;
  }
  const int32_t H = roi.height, ay = anchor.y;
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(roi.width) * channels;
  // A window holds at most min(h, H) distinct rows once clamped; a pair of
  // windows h + 1.
  const int32_t ring = FixedHeight ? h + 1 : std::min(h, H);
  auto slot = [&](int32_t row) { return slots[row % ring]; };
  int32_t filtered = 0;
  auto filterUpTo = [&](int32_t last) {
    for (; filtered <= last; ++filtered)
      kernel(detail::RowAt(src, filtered, srcStep), slot(filtered), roi.width, rect.width,
             anchor.x);
  };
  for (int32_t y = 0; y < H;) {
    const int32_t lo = std::max(y - ay, 0);
    const int32_t hi = std::min(y - ay + h - 1, H - 1);
    uint8_t *d = detail::RowAt(dst, y, dstStep);
    if (FixedHeight && y - ay >= 0 && hi + 1 <= H - 1 && y + 1 < H) {
      // The shared rows are combined once, in registers, for both rows.
      filterUpTo(hi + 1);
      constexpr int kShared = FixedHeight > 1 ? FixedHeight - 1 : 1;
      const uint8_t *shared[kShared];
      for (int t = 0; t < kShared; ++t) shared[t] = slot(lo + 1 + t);
      Bytes::template Pair<Op, kShared>(shared, slot(lo), slot(hi + 1), d,
                                        detail::RowAt(dst, y + 1, dstStep), n);
      y += 2;
      continue;
    }
    filterUpTo(hi);
    if (lo == hi)
      std::memcpy(d, slot(lo), static_cast<std::size_t>(n));
    else
      CombineRange<Op, Bytes>(slot, lo, hi, d, n);
    ++y;
  }
}

}  // namespace prim::morphology

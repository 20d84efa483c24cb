// Column driver templates: every source row goes through the row kernel
// once, into a ring of filtered rows; each destination row is the extreme of
// the filtered rows its clamped window names.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "detail/rows.h"
#include "morphology/extreme_ops.h"
#include "morphology/morph_kernels.h"

namespace prim::morphology {

// Height 1: the row kernel writes straight into the destination.
inline void ColumnSingleRow(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                            TSizei roi, int32_t, TSizei rect, TPointi anchor, RowKernel kernel,
                            uint8_t**) {
  for (int32_t r = 0; r < roi.height; ++r)
    kernel(detail::RowAt(src, r, srcStep), detail::RowAt(dst, r, dstStep), roi.width, rect.width,
           anchor.x);
}

// FixedHeight 0 serves any height; 3 and 5 are the drivers of those heights.
template <class Op, int FixedHeight>
void ColumnExtreme(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, TSizei roi,
                   int32_t channels, TSizei rect, TPointi anchor, RowKernel kernel,
                   uint8_t** slots) {
  const int32_t h = FixedHeight ? FixedHeight : rect.height;
  if (h == 1) {
    ColumnSingleRow(src, srcStep, dst, dstStep, roi, channels, rect, anchor, kernel, slots);
    return;
  }
  const int32_t H = roi.height, ay = anchor.y;
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(roi.width) * channels;
  // A window holds at most min(h, H) distinct rows once clamped.
  const int32_t ring = std::min(h, H);
  auto slot = [&](int32_t row) { return slots[row % ring]; };
  int32_t filtered = 0;
  for (int32_t y = 0; y < H; ++y) {
    const int32_t lo = std::max(y - ay, 0);
    const int32_t hi = std::min(y - ay + h - 1, H - 1);
    for (; filtered <= hi; ++filtered)
      kernel(detail::RowAt(src, filtered, srcStep), slot(filtered), roi.width, rect.width,
             anchor.x);
    uint8_t* d = detail::RowAt(dst, y, dstStep);
    if (lo == hi) {
      std::memcpy(d, slot(lo), static_cast<std::size_t>(n));
      continue;
    }
    CombineRows<Op>(slot(lo), slot(lo + 1), d, n);
    for (int32_t r = lo + 2; r <= hi; ++r) FoldRow<Op>(slot(r), d, n);
  }
}

}  // namespace prim::morphology

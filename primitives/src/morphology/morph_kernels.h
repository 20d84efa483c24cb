// Inner routines of dilate and erode: row kernels (the extreme over a
// horizontal run with replicated ends) and column drivers (a row kernel over
// every row of a ROI, combined vertically over a rectangle). They test
// nothing; the entries have checked every argument.
#pragma once

#include <cstddef>
#include <cstdint>

#include "detail/simd_forms.h"
#include "primitives/core.h"

namespace prim::morphology {

// dst[x][ch] = Op over t < runLength of src[clamp(x - anchorOffset + t, 0,
// width - 1)][ch], for x < width; writes width x channels bytes only.
// 0 <= anchorOffset < runLength.
using RowKernel = void (*)(const uint8_t *srcRow, uint8_t *dstRow, int32_t width, int32_t runLength,
                           int32_t anchorOffset);

// dst(x, y) = Op over the rect.width x rect.height cells at
// (x - anchor.x + t, y - anchor.y + u), both clamped into the ROI, over
// roi.width x channels bytes of each row. Source rows go through `kernel`
// (rect.width, anchor.x) once each, top to bottom, into the row buffers of
// `slots`: at most min(rect.height, roi.height) distinct buffers, slots 0 on.
using ColumnDriver = void (*)(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                              TSizei roi, int32_t channels, TSizei rect, TPointi anchor,
                              RowKernel kernel, uint8_t **slots);

// dst[i] = Op over rows[0 .. count - 1] at i, for i < n (count >= 1); dst
// overlaps none of the rows.
using RowsExtreme = void (*)(const uint8_t *const *rows, int32_t count, uint8_t *dst,
                             std::ptrdiff_t n);

// One entry's kernels: row kernels by run length, column drivers by height,
// and the extreme of several filtered rows.
struct KernelSet {
  RowKernel rows[16];
  ColumnDriver columns[8];
  RowsExtreme extreme;
};

enum class Extreme { kMax, kMin };

// The set of Dilate (kMax) or Erode (kMin) for 1 or 3 channels, in the given
// vector form (the widest allowed by default; every form gives the same
// bytes).
const KernelSet &KernelSetFor(Extreme op, int32_t channels,
                              detail::Form form = detail::WidestForm());

// Index of the row kernel for a run of `length` pixels on a `width`-pixel
// ROI: the run's own kernel only when it is short and the row at least twice
// as long, else the general one.
inline int32_t RowKernelIndex(int32_t length, int32_t width) {
  return length < 16 && width >= 2 * length ? length : 0;
}

// Index of the column driver for a rectangle `height` rows tall.
inline int32_t ColumnDriverIndex(int32_t height, int32_t roiHeight) {
  const bool own = height == 1 || height == 3 || height == 5;
  return own && roiHeight >= 2 * height ? height : 0;
}

}  // namespace prim::morphology

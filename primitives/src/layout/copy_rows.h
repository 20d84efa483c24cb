// The row walk and the element kernels shared by the layout copies and
// conversions. A kernel handles one run of pixels; the walk feeds it each
// ROI row, or the whole ROI as one run when the entry found its rows back
// to back.
#pragma once

#include <cstddef>

#include "detail/rows.h"

namespace prim::layout {

// Calls kernel(srcRow, dstRow, pixels) for every walked row.
template <class S, class D, class Kernel>
void WalkRows(S *src, int32_t srcStep, D *dst, int32_t dstStep, detail::Rows rows, Kernel kernel) {
  for (std::ptrdiff_t y = 0; y < rows.height; ++y) {
    kernel(detail::RowAt(src, y, srcStep), detail::RowAt(dst, y, dstStep), rows.width);
  }
}

// dst[x * DstStride + k] = src[x * SrcStride + k] for k < Elements: the
// one shape behind channel extraction, insertion and channel dropping.
template <int SrcStride, int DstStride, int Elements, class T>
void CopyElements(const T *__restrict src, T *__restrict dst, std::ptrdiff_t pixels) {
  for (std::ptrdiff_t x = 0; x < pixels; ++x) {
    for (int k = 0; k < Elements; ++k) {
      dst[x * DstStride + k] = src[x * SrcStride + k];
    }
  }
}

}  // namespace prim::layout

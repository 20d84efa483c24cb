// The general path: strips of up to h output rows; each strip's source rows
// are copied with replicated borders into the state's row buffer, and every
// output row folds the buffer rows of every set cell.
#include <algorithm>
#include <cstddef>

#include "detail/rows.h"
#include "morphology/extreme_ops.h"
#include "morphology/morph_paths.h"

namespace prim::morphology {
namespace {

// One output row: for every set cell (i, j), fold the window row j shifted
// by i pixels into the row, count pixels wide.
template <class Op>
void RowGeneralMask(const uint8_t *window, int32_t windowStep, uint8_t *dstRow, int32_t count,
                    int32_t channels, const uint8_t *mask, int32_t maskWidth, int32_t maskHeight) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(count) * channels;
  std::fill(dstRow, dstRow + n, Op::kIdentity);
  for (int32_t j = 0; j < maskHeight; ++j)
    for (int32_t i = 0; i < maskWidth; ++i)
      if (mask[static_cast<std::ptrdiff_t>(j) * maskWidth + i])
        FoldRow<Op>(
            detail::RowAt(window, j, windowStep) + static_cast<std::ptrdiff_t>(i) * channels,
            dstRow, n);
}

template <class Op>
int32_t General(const Image &im, const TMorphState &st) {
  const int32_t W = im.roi.width, H = im.roi.height;
  const int32_t w = st.maskWidth, h = st.maskHeight, ax = st.anchorX, ay = st.anchorY;
  auto copy = im.channels == 3 ? &CopyReplicateBorder_8u_C3 : &CopyReplicateBorder_8u_C1;
  for (int32_t y0 = 0; y0 < H; y0 += h) {
    const int32_t rows = std::min(h, H - y0);
    // Source rows of the strip's windows, clamped into the ROI; the rows
    // above the ROI come from the copy's top border, those below repeat.
    const int32_t first = std::max(0, y0 - ay);
    const int32_t last = std::min(H - 1, y0 + rows - 1 - ay + h - 1);
    const int32_t status =
        copy(detail::RowAt(im.src, first, im.srcStep), im.srcStep, {W, last - first + 1},
             st.workBuffer, st.bufferStep, {W + w - 1, rows + h - 1}, first - (y0 - ay), ax);
    if (status != PRIM_OK) return status;
    for (int32_t r = 0; r < rows; ++r)
      RowGeneralMask<Op>(
          detail::RowAt(static_cast<const uint8_t *>(st.workBuffer), r, st.bufferStep),
          st.bufferStep, detail::RowAt(im.dst, y0 + r, im.dstStep), W, im.channels, st.mask, w, h);
  }
  return PRIM_OK;
}

}  // namespace

int32_t RunGeneral(const Image &im, Extreme op, const TMorphState &state) {
  return op == Extreme::kMax ? General<MaxOp>(im, state) : General<MinOp>(im, state);
}

}  // namespace prim::morphology

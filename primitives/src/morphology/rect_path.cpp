// The rectangle path: clip, choose the row kernel and column driver, lay the
// slot table and row buffers out in the state's work memory, run.
#include <algorithm>
#include <cstddef>

#include "detail/checks.h"
#include "morphology/morph_paths.h"

namespace prim::morphology {

int32_t RunRect(const Image &im, Extreme op, TSizei rect, TPointi anchor, uint8_t *work) {
  const int32_t W = im.roi.width, H = im.roi.height;
  int32_t w = rect.width, h = rect.height, ax = anchor.x, ay = anchor.y;
  const int32_t h0 = h;
  // Cells beyond the far edge all clamp to the last column (row), so a
  // rectangle reaching further than the ROI can be cut down to it.
  if (ax >= W) {
    w = w + W - ax - 1;
    ax = W - 1;
  }
  if (W < w - ax) w = W + ax;
  if (ay >= H) {
    h = h + H - ay - 1;
    ay = H - 1;
  }
  if (H < h - ay) h = H + ay;

  const KernelSet &set = KernelSetFor(op, im.channels);
  const int32_t columnIndex = ColumnDriverIndex(h, H);
  const RowKernel kernel = set.rows[RowKernelIndex(w, W)];
  const ColumnDriver driver = set.columns[columnIndex];

  // Slot table of 4 h0 pointers, then row buffers on 32-byte boundaries.
  // The general driver rings over 2 h0 buffers, the others over h + 1; the
  // slots after the ring repeat it.
  auto align = [](uint8_t *p, uintptr_t a) {
    return reinterpret_cast<uint8_t *>((reinterpret_cast<uintptr_t>(p) + a - 1) & ~(a - 1));
  };
  auto **slots = reinterpret_cast<uint8_t **>(align(work, 8));
  uint8_t *buffers = align(reinterpret_cast<uint8_t *>(slots + 4 * h0), 32);
  const std::ptrdiff_t rowStep = (static_cast<std::ptrdiff_t>(W) * im.channels + 31) / 32 * 32;
  const int32_t ring = columnIndex == 0 ? 2 * h0 : h + 1;
  for (int32_t i = 0; i < 4 * h0; ++i) {
    slots[i] = buffers + (i % ring) * rowStep;
  }

  driver(im.src, im.srcStep, im.dst, im.dstStep, im.roi, im.channels, {w, h}, {ax, ay}, kernel,
         slots);
  return PRIM_OK;
}

}  // namespace prim::morphology

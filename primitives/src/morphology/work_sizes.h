// Work memory of the separable paths of dilate and erode, per ROI width W
// and pixel size P (channels x element bytes): rows of W x P + 32 bytes.
#pragma once

#include <cstdint>

#include "primitives/core.h"

namespace prim::morphology {

// Rectangle path, rect.height h: 2h filtered rows, the slot table and
// alignment, 2h (W P + 32) + 32h + 32 bytes.
// PRIM_NULL_POINTER (bytes null), PRIM_BAD_SIZE (W below 1),
// PRIM_BAD_MASK_SIZE (a rectangle side below 1).
inline int32_t MorphRectBufferSize(int32_t pixelBytes, int32_t maxWidth, TSizei rect,
                                   int64_t *bytes) {
  if (!bytes) return PRIM_NULL_POINTER;
  if (maxWidth < 1) return PRIM_BAD_SIZE;
  if (rect.width < 1 || rect.height < 1) return PRIM_BAD_MASK_SIZE;
  const int64_t row = int64_t{maxWidth} * pixelBytes + 32;
  *bytes = 2 * int64_t{rect.height} * row + 32 * int64_t{rect.height} + 32;
  return PRIM_OK;
}

// Runs path, box height H and K distinct runs: H x K filtered rows plus one,
// the kernel and slot tables and alignment, (H K + 1)(W P + 32) + 40H + 40.
// Statuses as MorphRectBufferSize, with H and K for the rectangle's sides.
inline int32_t MorphRunsBufferSize(int32_t pixelBytes, int32_t maxWidth, int32_t boxHeight,
                                   int32_t runCount, int64_t *bytes) {
  if (!bytes) return PRIM_NULL_POINTER;
  if (maxWidth < 1) return PRIM_BAD_SIZE;
  if (boxHeight < 1 || runCount < 1) return PRIM_BAD_MASK_SIZE;
  const int64_t row = int64_t{maxWidth} * pixelBytes + 32;
  *bytes = (int64_t{boxHeight} * runCount + 1) * row + 40 * int64_t{boxHeight} + 40;
  return PRIM_OK;
}

}  // namespace prim::morphology

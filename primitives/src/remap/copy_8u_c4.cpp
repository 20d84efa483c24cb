// Copy_8u_C4: a rectangle of 4-byte pixels between two images, row by row.
#include <cstddef>
#include <cstring>

#include "primitives/remap.h"

extern "C" int32_t Copy_8u_C4(const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                              TSizei roiSize) {
  if (!src || !dst) return PRIM_NULL_POINTER;
  if (roiSize.width < 1 || roiSize.height < 1) return PRIM_BAD_SIZE;
  const size_t rowBytes = static_cast<size_t>(roiSize.width) * 4;
  for (int32_t r = 0; r < roiSize.height; ++r)
    std::memcpy(dst + static_cast<ptrdiff_t>(r) * dstStep,
                src + static_cast<ptrdiff_t>(r) * srcStep, rowBytes);
  return PRIM_OK;
}

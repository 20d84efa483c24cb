// FilterColumn_32f_C1 and its work-size query: the vertical pass of the
// separable filters, combining rows named by a table of row pointers.
#include <cstddef>

#include "filter/tap_sums.h"
#include "primitives/filter.h"

extern "C" {

// Output row r is the weighted sum of source rows srcRows[r] .. srcRows[r + kernelLength - 1],
// with kernel[j] weighting row r + j.
int32_t FilterColumn_32f_C1(const float *const *srcRows, float *dst, int32_t dstStep, TSizei size,
                            const float *kernel, int32_t kernelLength, uint8_t *work) {
  if (!srcRows || !dst || !kernel) return PRIM_NULL_POINTER;
  if (size.height < 1 || size.width < 1 || kernelLength < 1) return PRIM_BAD_SIZE;
  // The width is widened to 64 bits, so 4 * width cannot overflow before the comparison.
  if (dstStep < 4 * int64_t{size.width}) return PRIM_BAD_STEP;
  if (dstStep % 4 != 0) return PRIM_BAD_STEP_MULTIPLE;
  if (!work) return PRIM_NULL_POINTER;
  // Every row pointer is checked before any output is written; for example, height 3 with 5 taps
  // needs 7 pointers.
  const int64_t rowCount = int64_t{size.height} + kernelLength - 1;
  for (int64_t i = 0; i < rowCount; ++i)
    if (!srcRows[i]) return PRIM_NULL_POINTER;

  auto *base = reinterpret_cast<uint8_t *>(dst);
  const int32_t w = size.width;
  for (int32_t r = 0; r < size.height; ++r) {
    float *d = reinterpret_cast<float *>(base + static_cast<ptrdiff_t>(r) * dstStep);
    // With row stride 1 and shift 0, tap j reads srcRows[r + j] at the output's own column.
    prim::filter::TapSums(d, w, kernel, kernelLength, srcRows + r, 1, 0);
  }
  return PRIM_OK;
}

// Every accepted size and kernel length reports the same 32 bytes.
int32_t FilterColumnBufferSize_32f_C1(TSizei size, int32_t kernelLength, int32_t *bytes) {
  if (!bytes) return PRIM_NULL_POINTER;
  if (size.width < 1 || size.height < 1 || kernelLength < 1) return PRIM_BAD_SIZE;
  *bytes = 32;
  return PRIM_OK;
}

}  // extern "C"

// GaussianBufferSize_32f_C1: the work-buffer size of GaussianFilter_32f_C1.
#include <limits>

#include "filter/gaussian_layout.h"
#include "primitives/filter.h"

extern "C" int32_t GaussianBufferSize_32f_C1(TSizei roi, int32_t kernelSize, int32_t *bytes) {
  if (!bytes) return PRIM_NULL_POINTER;
  if (roi.height < 1 || roi.width < 1) return PRIM_BAD_SIZE;
  if (kernelSize < 3 || kernelSize % 2 == 0) return PRIM_BAD_ARGUMENT;
  // Formed in 64 bits: a size that a 32-bit count cannot carry is refused
  // rather than wrapped into a buffer too small for the filter.
  const int64_t size = prim::filter::GaussianLayout(roi.width, roi.height, kernelSize).Bytes();
  if (size > std::numeric_limits<int32_t>::max()) return PRIM_BAD_SIZE;
  *bytes = static_cast<int32_t>(size);
  return PRIM_OK;
}

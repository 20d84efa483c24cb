/*
 * Blurs image data with a separable-size Gaussian kernel from the primitives library.
 * GaussKernelSize turns sigma into an odd tap count. The float path copies src into dst and
 * filters dst in place with replicated borders. The byte path converts the plane to floats, blurs
 * it, and rounds back to nearest even. The 3-channel path splits the interleaved image into three
 * planes, blurs each one, and interleaves them again.
 */
#include "gauss_blur.h"

#include <algorithm>
#include <vector>

#include "primitives/primitives.h"

namespace vnr {

int32_t GaussKernelSize(float sigma) {
  const float taps = 8.0f * sigma;
  // The negated test also sends NaN to 3 taps. For example, sigma 2 gives 16 taps, which is made
  // odd as 17; sigma 0.2 gives 1.6, which becomes 3.
  int32_t k = !(taps >= 3.0f) ? 3 : (taps >= 511.0f ? 511 : static_cast<int32_t>(taps));
  if (k % 2 == 0) ++k;
  return k;
}

void GaussBlurPlane32f(const float *src, float *dst, int32_t w, int32_t h, float sigma) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (n == 0) return;
  // The filter runs in place on dst, so a refused sigma (zero, say) leaves
  // the plane as it was rather than unwritten.
  if (dst != src) std::copy(src, src + n, dst);
  const TSizei roi{w, h};
  const int32_t k = GaussKernelSize(sigma);
  int32_t bytes = 0;
  // If the buffer size is refused, dst keeps the copy of src made above.
  if (GaussianBufferSize_32f_C1(roi, k, &bytes) != PRIM_OK) return;
  std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
  // Strides are in bytes, so each float row is 4 * w bytes.
  GaussianFilter_32f_C1(dst, 4 * w, dst, 4 * w, roi, k, sigma, PRIM_BORDER_REPLICATE, 0.0f,
                        buffer.data());
}

void GaussBlurPlane8u(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, float sigma) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (n == 0) return;
  std::vector<float> plane(n);
  const TSizei roi{w, h};
  Convert_8u32f_C1(src, w, plane.data(), 4 * w, roi);
  GaussBlurPlane32f(plane.data(), plane.data(), w, h, sigma);
  Convert_32f8u_C1(plane.data(), 4 * w, dst, w, roi, PRIM_ROUND_NEAREST_EVEN);
}

void GaussBlurImageC3(const uint8_t *src, uint8_t *dst, int32_t w, int32_t h, float sigma) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (n == 0) return;
  std::vector<uint8_t> planes(3 * n);
  uint8_t *const p[3] = {planes.data(), planes.data() + n, planes.data() + 2 * n};
  const TSizei roi{w, h};
  Copy_8u_C3P3(src, 3 * w, p, w, roi);
  for (uint8_t *plane : p) GaussBlurPlane8u(plane, plane, w, h, sigma);
  Copy_8u_P3C3(p, w, dst, 3 * w, roi);
}

}  // namespace vnr

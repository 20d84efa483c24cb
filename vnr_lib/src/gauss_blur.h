// Gaussian blurs of float planes, byte planes and 3-byte-a-pixel images,
// with replicated borders. The kernel has trunc(8 sigma) taps, limited to
// 3..511 and made odd.
#pragma once

#include <cstdint>

namespace vnr {

int32_t GaussKernelSize(float sigma);

// dst := src blurred; dst may be src. width x height elements, packed rows.
void GaussBlurPlane32f(const float *src, float *dst, int32_t width, int32_t height, float sigma);
void GaussBlurPlane8u(const uint8_t *src, uint8_t *dst, int32_t width, int32_t height, float sigma);
void GaussBlurImageC3(const uint8_t *src, uint8_t *dst, int32_t width, int32_t height, float sigma);

}  // namespace vnr

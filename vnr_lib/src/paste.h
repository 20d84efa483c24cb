// Pasting a 32-bit picture into another: the blends on byte buffers and the
// disc-shaped local minimum and maximum they use.
#pragma once

#include <cstdint>

#include "detail/pixel_buffer.h"

namespace vnr {

// Minimum (erode) or maximum (dilate) of a 3-byte-a-pixel image over a disc
// of radius trunc(radius) (cells with dx^2 + dy^2 < R^2), replicated border.
// dst must not be src.
void ErodeDisk(const uint8_t *src, int32_t width, int32_t height, float radius, uint8_t *dst);
void DilateDisk(const uint8_t *src, int32_t width, int32_t height, float radius, uint8_t *dst);

// blend (3 bytes a pixel, crop's size) := src (32-bit) over crop (3 bytes a
// pixel) by src alpha x opacity, over the overlap of the two.
void BlendAlpha(const TPixelBuffer &src, const TPixelBuffer &crop, TPixelBuffer *blend,
                float opacity);

// blend := src with each Lab channel stretched from its local range onto the
// crop's local range, then blended over the crop by src alpha.
void BlendAdjustColors(const TPixelBuffer &src, const TPixelBuffer &crop, TPixelBuffer *blend);

}  // namespace vnr

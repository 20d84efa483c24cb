// The per-pixel work of the rasteriser along one span: depth test, bilinear
// texel fetch, write. Two kernels with the same results bit for bit: the
// plain reference, one channel at a time, and the fast one, which works on
// the four channels of a pixel at once with the same single-precision
// operations in the same order.
#pragma once

#include <cstdint>

#include "pixel_buffer.h"

namespace sculpt {

enum class SpanKernel { kReference, kFast };

// Texture position and depth at the span's first pixel, and their steps
// per pixel.
struct SpanValues {
  float s, t, depth;
  float ds, dt, dd;
};

// Draws n pixels from `pixel` (RGBA, 4 bytes each) and `stored` (depths)
// onwards. A pixel is drawn where its depth is below the stored one: its
// colour is the bilinear texel at (s, t), with (s, t) clamped into the
// texture and the far neighbours clamped to its last column and row (an
// empty texture reads 0, 0, 0, 0); each channel is truncated to a byte.
// With `blend` the texel's alpha mixes its colour over the stored one and
// the stored alpha byte stays. Then s, t and depth step on, drawn or not.
void DrawSpan(SpanKernel kernel, const TPixelBuffer &texture, bool blend, uint8_t *pixel,
              float *stored, int32_t n, SpanValues v);

}  // namespace sculpt

// The per-pixel work of the rasteriser along one span: depth test, bilinear
// texel fetch, write. Three forms with the same results bit for bit: the
// plain reference, one channel at a time; the SSE2 form, which works on the
// four channels of a pixel at once; and the AVX2 form, which also mixes the
// two texels of a texture row side by side. Every form runs the same
// single-precision operations in the same order on each channel; only the
// schedule differs. The rasteriser runs each form inside its own row loop
// (rasterizer.h); DrawSpan runs one span on its own.
#pragma once

#include <cstdint>

#include "pixel_buffer.h"

namespace sculpt {

// kFast is the fastest form the running processor offers.
enum class SpanKernel { kReference, kSse2, kAvx2, kFast };

// Whether the running processor runs `kernel` (all but kAvx2 always run).
bool SpanKernelRuns(SpanKernel kernel);

// The form kFast stands for here; any other kernel is itself.
SpanKernel ResolveSpanKernel(SpanKernel kernel);

// The texture a span reads: RGBA texels (4 bytes each), rows top-down and
// packed, row 0 the top of the image. A view: the pixels stay the owner's.
struct TexelSource {
  const uint8_t *pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;

  TexelSource() = default;
  TexelSource(const uint8_t *px, int32_t w, int32_t h) : pixels(px), width(w), height(h) {}
  // The view of a buffer of mode 2 (RGBA); implicit, so a buffer passes
  // wherever a texture is read.
  TexelSource(const TPixelBuffer &buffer)
      : pixels(buffer.Bytes()), width(buffer.width), height(buffer.height) {}
};

// The texture's size, its largest texel position and its pixels, worked
// out once rather than once per pixel.
struct TexelLookup {
  int32_t W, H;
  float sMax, tMax;
  const uint8_t *px;

  explicit TexelLookup(const TexelSource &texture)
      : W(texture.width),
        H(texture.height),
        sMax(static_cast<float>(texture.width - 1)),
        tMax(static_cast<float>(texture.height - 1)),
        px(texture.pixels) {}

  bool Empty() const { return W < 1 || H < 1; }
};

// Texture position and depth at the span's first pixel, and their steps
// per pixel.
struct SpanValues {
  float s, t, depth;
  float ds, dt, dd;
};

// Draws n pixels from `pixel` (RGBA, 4 bytes each) and `stored` (depths)
// onwards with `kernel` (which must run here). A pixel is drawn where its
// depth is below the stored one: its colour is the bilinear texel at
// (s, t), with (s, t) clamped into the texture and the far neighbours
// clamped to its last column and row (an empty texture reads 0, 0, 0, 0);
// each channel is truncated to a byte. With `blend` the texel's alpha mixes
// its colour over the stored one and the stored alpha byte stays. Then s,
// t and depth step on, drawn or not.
void DrawSpan(SpanKernel kernel, const TexelSource &texture, bool blend, uint8_t *pixel,
              float *stored, int32_t n, SpanValues v);

}  // namespace sculpt

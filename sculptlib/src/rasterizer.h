// The triangle rasteriser of the renderer.
//
// Fill rule, stated once: a triangle covers the pixel centres (x, y) with
// ceil(top y) <= y < ceil(bottom y) and ceil(left x) <= x < ceil(right x) on
// that row (top-left rule on integer pixel positions). Rows at or beyond
// height - 1 are never drawn; a row whose span does not lie wholly inside
// columns 0 .. width - 2 is skipped (no clipping), so the last row and the
// last column of the target are never drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pixel_buffer.h"
#include "render_target.h"
#include "span_kernels.h"

namespace sculpt {

// One triangle corner: model-space position (its z gives the depth), window
// position (x right, y up in rows of the target) and texel position (s
// column, t row of the texture, row 0 at the texture's top).
struct TriangleCorner {
  TVector3f model;
  TPointf window;
  TPointf texel;
};

// Draws one textured triangle. A pixel is drawn where its depth
// 1 / (depthOffset + z), interpolated linearly in window space, is strictly
// below the stored depth; its colour is the bilinear texel at (s, t), each
// channel truncated. With `blend` the texel's alpha mixes its colour over the
// stored one and the stored alpha byte stays. Texel fetches are clamped into
// the texture; an empty texture reads as 0, 0, 0, 0. Triangles with a window
// coordinate that is not finite or beyond +-1e6 pixels are not drawn.
// `kernel` chooses the span form (it must run here); all give the same
// pixels.
void RasterizeTriangle(RenderTarget &target, const TexelSource &texture,
                       const std::array<TriangleCorner, 3> &corners, float depthOffset, bool blend,
                       SpanKernel kernel = SpanKernel::kFast);

// A corner made ready for drawing: window position, texel position and the
// depth 1 / (depthOffset + model z).
struct RasterVertex {
  float x, y;
  float s, t;
  float depth;
};

inline RasterVertex ToRasterVertex(const TriangleCorner &c, float depthOffset) {
  return RasterVertex{c.window.x, c.window.y, c.texel.x, c.texel.y, 1 / (depthOffset + c.model.z)};
}

// RasterizeTriangle with corners already made ready, so a vertex shared by
// several triangles is made once; the same pixels as from the corners.
void RasterizeTriangle(RenderTarget &target, const TexelSource &texture,
                       std::array<RasterVertex, 3> corners, bool blend,
                       SpanKernel kernel = SpanKernel::kFast);

// RasterizeTriangle for many triangles of one target, texture and blend
// flag: the texture's limits and the span kernel are worked out once.
// Draw gives the same pixels as RasterizeTriangle with the same arguments.
class TriangleDrawer {
 public:
  TriangleDrawer(RenderTarget &target, const TexelSource &texture, bool blend,
                 SpanKernel kernel = SpanKernel::kFast);
  void Draw(const RasterVertex &a, const RasterVertex &b, const RasterVertex &c) {
    form_(target_, texture_, a, b, c);
  }

  // The rasteriser compiled with one span form.
  using Form = void (*)(RenderTarget &, const TexelLookup &, const RasterVertex &,
                        const RasterVertex &, const RasterVertex &);

 private:
  RenderTarget &target_;
  TexelLookup texture_;
  Form form_;
};

}  // namespace sculpt

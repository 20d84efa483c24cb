#include "rasterizer.h"

#include <algorithm>
#include <cmath>

#include "numeric.h"
#include "span_kernels.h"

namespace sculpt {

namespace {

constexpr float kMaxWindowCoordinate = 1e6f;

struct TRasterVertex {
  float x, y;  // window position
  float s, t;  // texel position
  float depth;
};

// Values carried down one triangle edge, with their per-row steps.
struct Edge {
  float x, s, t, depth;
  float dx, ds, dt, dd;

  // The edge from a to b (b below a), prestepped to row ceil(a.y).
  Edge(const TRasterVertex &a, const TRasterVertex &b) {
    const float height = b.y - a.y;
    dx = (b.x - a.x) / height;
    ds = (b.s - a.s) / height;
    dt = (b.t - a.t) / height;
    dd = (b.depth - a.depth) / height;
    const float pre = std::ceil(a.y) - a.y;
    x = a.x + pre * dx;
    s = a.s + pre * ds;
    t = a.t + pre * dt;
    depth = a.depth + pre * dd;
  }

  void Advance() {
    x += dx;
    s += ds;
    t += dt;
    depth += dd;
  }
};

bool Drawable(const std::array<TriangleCorner, 3> &corners) {
  return std::all_of(corners.begin(), corners.end(), [](const TriangleCorner &c) {
    return std::abs(c.window.x) <= kMaxWindowCoordinate &&
           std::abs(c.window.y) <= kMaxWindowCoordinate;
  });
}

}  // namespace

void RasterizeTriangle(RenderTarget &target, const TPixelBuffer &texture,
                       const std::array<TriangleCorner, 3> &corners, float depthOffset, bool blend,
                       SpanKernel kernel) {
  if (!Drawable(corners)) return;
  const int32_t w = target.width, h = target.height;

  // 1. Corners sorted by window y (stable for equal y): V0 top, V2 bottom.
  std::array<TRasterVertex, 3> v;
  for (int i = 0; i < 3; ++i) {
    const TriangleCorner &c = corners[i];
    v[i] =
        TRasterVertex{c.window.x, c.window.y, c.texel.x, c.texel.y, 1 / (depthOffset + c.model.z)};
  }
  if (v[0].y > v[1].y) std::swap(v[0], v[1]);
  if (v[0].y > v[2].y) std::swap(v[0], v[2]);
  if (v[1].y > v[2].y) std::swap(v[1], v[2]);
  const TRasterVertex &V0 = v[0], &V1 = v[1], &V2 = v[2];
  const float top = std::ceil(V0.y), middle = std::ceil(V1.y), bottom = std::ceil(V2.y);
  if (!(bottom > top)) return;  // no pixel row inside the triangle

  // 2-4. The long edge V0-V2 and the first short edge, prestepped.
  Edge longEdge(V0, V2);
  Edge shortEdge = middle > top ? Edge(V0, V1) : Edge(V1, V2);

  // 3. Span gradients at the middle vertex's height.
  const float m = (V1.y - V0.y) / (V2.y - V0.y);
  const float xm = V0.x + m * (V2.x - V0.x);
  const float width = xm - V1.x;
  float dsdx = 0, dtdx = 0, dddx = 0;
  if (width != 0) {
    dsdx = (V0.s + m * (V2.s - V0.s) - V1.s) / width;
    dtdx = (V0.t + m * (V2.t - V0.t) - V1.t) / width;
    dddx = (V0.depth + m * (V2.depth - V0.depth) - V1.depth) / width;
  }

  const auto tMax = static_cast<float>(texture.height - 1);
  const auto firstRow = static_cast<int32_t>(top), switchRow = static_cast<int32_t>(middle);
  const int32_t endRow = std::min(static_cast<int32_t>(bottom), h - 1);
  for (int32_t row = firstRow; row < endRow; ++row) {
    // 5. Below the middle vertex the short edge runs V1-V2.
    if (row == switchRow) shortEdge = Edge(V1, V2);
    if (row >= 0) {
      // 6. Span: ceil(x_left) .. ceil(x_right) - 1, drawn only when it lies
      // wholly inside columns 0 .. w - 2.
      const Edge &left = longEdge.x > shortEdge.x ? shortEdge : longEdge;
      const Edge &right = &left == &longEdge ? shortEdge : longEdge;
      const float xl = std::ceil(left.x);
      const int32_t x0 = TruncToInt(xl);
      const int32_t n = TruncToInt(std::ceil(right.x) - xl);
      if (x0 >= 0 && int64_t{x0} + n < w && n > 0) {
        // 7. Start values; the depth starts unadvanced.
        float s = left.s + (xl - left.x) * dsdx;
        float t = left.t + (xl - left.x) * dtdx;
        float depth = left.depth;
        // 8. Keep the texture row inside the texture along the span; a
        // changed gradient holds for the rest of the triangle.
        if (t < 0) t = 0;
        if (t + static_cast<float>(n - 1) * dtdx < 0)
          dtdx = static_cast<float>((0.01 - t) / (n - 1));
        if (t > tMax) t = tMax;
        if (t + static_cast<float>(n - 1) * dtdx > tMax) {
          dtdx = static_cast<float>(((tMax - t) - 0.01) / (n - 1));
        }
        // 9. Depth test, bilinear fetch, write.
        target.MarkRow(row);
        DrawSpan(kernel, texture, blend, target.colour.data() + (size_t(row) * w + x0) * 4,
                 target.depth.data() + size_t(row) * w + x0, n, {s, t, depth, dsdx, dtdx, dddx});
      }
    }
    longEdge.Advance();
    shortEdge.Advance();
  }
}

}  // namespace sculpt

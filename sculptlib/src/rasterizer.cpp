#include "rasterizer.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

#include "numeric.h"
#include "span_kernels.h"
#include "span_walk.h"

namespace sculpt {

namespace {

constexpr float kMaxWindowCoordinate = 1e6f;

// The values interpolated over the triangle, as lanes x, s, t, depth.
__m128 Lanes(const RasterVertex &v) { return _mm_setr_ps(v.x, v.s, v.t, v.depth); }

// Lane i of v.
template <int i>
float Lane(__m128 v) {
  return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(i, i, i, i)));
}

// Values carried down one triangle edge (lanes x, s, t, depth), with their
// per-row steps. The four lanes take the same single-precision operations
// in the same order, so each is what a scalar loop would give.
struct Edge {
  __m128 at, step;

  // The edge from a to b (b below a), prestepped to row ceil(a.y).
  Edge(const RasterVertex &a, const RasterVertex &b) {
    const __m128 from = Lanes(a);
    step = _mm_div_ps(_mm_sub_ps(Lanes(b), from), _mm_set1_ps(b.y - a.y));
    at = _mm_add_ps(from, _mm_mul_ps(_mm_set1_ps(std::ceil(a.y) - a.y), step));
  }

  float x() const { return _mm_cvtss_f32(at); }
  void Advance() { at = _mm_add_ps(at, step); }
};

void SwapIf(bool swap, const RasterVertex *&a, const RasterVertex *&b) {
  const RasterVertex *first = swap ? b : a, *second = swap ? a : b;
  a = first;
  b = second;
}

bool Drawable(const RasterVertex &c) {
  return std::abs(c.x) <= kMaxWindowCoordinate && std::abs(c.y) <= kMaxWindowCoordinate;
}

}  // namespace

void RasterizeTriangle(RenderTarget &target, const TexelSource &texture,
                       const std::array<TriangleCorner, 3> &corners, float depthOffset, bool blend,
                       SpanKernel kernel) {
  RasterizeTriangle(
      target, texture,
      {ToRasterVertex(corners[0], depthOffset), ToRasterVertex(corners[1], depthOffset),
       ToRasterVertex(corners[2], depthOffset)},
      blend, kernel);
}

void RasterizeTriangle(RenderTarget &target, const TexelSource &texture,
                       std::array<RasterVertex, 3> corners, bool blend, SpanKernel kernel) {
  TriangleDrawer(target, texture, blend, kernel).Draw(corners[0], corners[1], corners[2]);
}

namespace {

// The rasteriser with the span walker `Span` compiled into its row loop.
template <class Span>
[[gnu::always_inline]] inline void DrawTriangle(RenderTarget &target, const TexelLookup &texture,
                                                const RasterVertex &a, const RasterVertex &b,
                                                const RasterVertex &c) {
  if (!(Drawable(a) && Drawable(b) && Drawable(c))) return;
  const int32_t w = target.width, h = target.height;

  // 1. Corners sorted by window y (stable for equal y): V0 top, V2 bottom.
  // (Pointers are swapped, not the corners.)
  const RasterVertex *p0 = &a, *p1 = &b, *p2 = &c;
  SwapIf(p0->y > p1->y, p0, p1);
  SwapIf(p0->y > p2->y, p0, p2);
  SwapIf(p1->y > p2->y, p1, p2);
  const RasterVertex &V0 = *p0, &V1 = *p1, &V2 = *p2;
  const float top = std::ceil(V0.y), middle = std::ceil(V1.y), bottom = std::ceil(V2.y);
  if (!(bottom > top)) return;  // no pixel row inside the triangle

  // 2-4. The long edge V0-V2 and the first short edge, prestepped.
  Edge longEdge(V0, V2);
  const bool upperHalf = middle > top;
  Edge shortEdge(upperHalf ? V0 : V1, upperHalf ? V1 : V2);

  // 3. Span gradients at the middle vertex's height: the long edge's values
  // there less the middle vertex's, over the span width (lane x).
  const float m = (V1.y - V0.y) / (V2.y - V0.y);
  const __m128 across = _mm_sub_ps(
      _mm_add_ps(Lanes(V0), _mm_mul_ps(_mm_set1_ps(m), _mm_sub_ps(Lanes(V2), Lanes(V0)))),
      Lanes(V1));
  const float width = _mm_cvtss_f32(across);
  float dsdx = 0, dtdx = 0, dddx = 0;
  if (width != 0) {
    const __m128 gradient = _mm_div_ps(across, _mm_set1_ps(width));
    dsdx = Lane<1>(gradient);
    dtdx = Lane<2>(gradient);
    dddx = Lane<3>(gradient);
  }

  const float tMax = texture.tMax;
  RowRange drawn;
  const auto firstRow = static_cast<int32_t>(top), switchRow = static_cast<int32_t>(middle);
  const int32_t endRow = std::min(static_cast<int32_t>(bottom), h - 1);
  for (int32_t row = firstRow; row < endRow; ++row) {
    // 5. Below the middle vertex the short edge runs V1-V2.
    if (row == switchRow) shortEdge = Edge(V1, V2);
    if (row >= 0) {
      // 6. Span: ceil(x_left) .. ceil(x_right) - 1, drawn only when it lies
      // wholly inside columns 0 .. w - 2.
      // (Values picked, not edges, so the edges stay in registers.)
      const bool shortLeft = longEdge.x() > shortEdge.x();
      const __m128 left = shortLeft ? shortEdge.at : longEdge.at;
      const float leftX = _mm_cvtss_f32(left);
      const float rightX = shortLeft ? longEdge.x() : shortEdge.x();
      const float xl = std::ceil(leftX);
      const int32_t x0 = TruncFloatToInt(xl);
      const int32_t n = TruncFloatToInt(std::ceil(rightX) - xl);
      if (x0 >= 0 && int64_t{x0} + n < w) {
        // 7. Start values; the depth starts unadvanced.
        float s = Lane<1>(left) + (xl - leftX) * dsdx;
        float t = Lane<2>(left) + (xl - leftX) * dtdx;
        const float depth = Lane<3>(left);
        // 8. Keep the texture row inside the texture along the span; a
        // changed gradient holds for the rest of the triangle. An empty
        // span (n = 0) takes the tests too, with n - 1 = -1.
        if (t < 0) t = 0;
        if (t + static_cast<float>(n - 1) * dtdx < 0)
          dtdx = static_cast<float>((0.01 - t) / (n - 1));
        if (t > tMax) t = tMax;
        if (t + static_cast<float>(n - 1) * dtdx > tMax) {
          dtdx = static_cast<float>(((tMax - t) - 0.01) / (n - 1));
        }
        // 9. Depth test, bilinear fetch, write.
        if (n > 0) {
          drawn.Add(row);
          Span::Run(texture, target.colour.data() + (size_t(row) * w + x0) * 4,
                    target.depth.data() + size_t(row) * w + x0, n, {s, t, depth, dsdx, dtdx, dddx});
        }
      }
    }
    longEdge.Advance();
    shortEdge.Advance();
  }
  if (drawn.top <= drawn.bottom) {
    target.MarkRow(drawn.top);
    target.MarkRow(drawn.bottom);
  }
}

template <class Span>
void DrawTriangleWith(RenderTarget &target, const TexelLookup &texture, const RasterVertex &a,
                      const RasterVertex &b, const RasterVertex &c) {
  DrawTriangle<Span>(target, texture, a, b, c);
}

// The rasteriser compiled for AVX2 (single-instruction rounding for the
// span ends, three-operand vector forms), with a walker that uses it; the
// operations and their order stay.
template <class Span>
__attribute__((target("avx2"), flatten)) void DrawTriangleAvx2(RenderTarget &target,
                                                               const TexelLookup &texture,
                                                               const RasterVertex &a,
                                                               const RasterVertex &b,
                                                               const RasterVertex &c) {
  DrawTriangle<Span>(target, texture, a, b, c);
}

template <bool kBlend>
TriangleDrawer::Form ChooseForm(SpanKernel kernel) {
  switch (ResolveSpanKernel(kernel)) {
    case SpanKernel::kReference:
      return DrawTriangleWith<detail::ReferenceSpan<kBlend>>;
    case SpanKernel::kAvx2:
      return DrawTriangleAvx2<detail::Avx2Span<kBlend>>;
    default:
      return DrawTriangleWith<detail::Sse2Span<kBlend>>;
  }
}

}  // namespace

TriangleDrawer::TriangleDrawer(RenderTarget &target, const TexelSource &texture, bool blend,
                               SpanKernel kernel)
    : target_(target),
      texture_(texture),
      form_(blend ? ChooseForm<true>(kernel) : ChooseForm<false>(kernel)) {}

}  // namespace sculpt

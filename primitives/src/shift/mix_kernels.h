// The 2 x 2 weighted mix behind the sub-pixel shift, over element types:
// every output pixel mixes a source pixel, its right neighbour and the two
// pixels below them. Float weights serve float, 8-bit and 16-bit sources;
// 16-bit integer weights with a rounding constant and a right shift serve
// 8-bit sources. The plain shape mixes the 2 x 2 block at each output; the
// edge-filled shape serves an output row that reaches past the source: its
// first `left` and last `right` outputs take the vertical mix of the first or
// last source column. Rows per step only groups the row loop; every row
// comes out the same. The kernels test nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "detail/rounding.h"
#include "detail/rows.h"
#include "primitives/core.h"

namespace prim::shift {

struct FloatMix {
  float w00, w01, w10, w11;  // top-left, top-right, bottom-left, bottom-right
};

// Four 8-bit samples times 16-bit weights stay within 26 bits; the rounding
// constant must keep the sum inside 32 bits.
struct IntMix {
  int16_t w00, w01, w10, w11;
  int32_t rounding;  // added before the shift
  int32_t shift;     // 0 .. 31
};

inline float Mix(const FloatMix &m, float a, float b, float c, float d) {
  return ((a * m.w00 + b * m.w01) + c * m.w10) + d * m.w11;
}

inline int32_t Mix(const IntMix &m, int32_t a, int32_t b, int32_t c, int32_t d) {
  return (a * m.w00 + b * m.w01 + c * m.w10 + d * m.w11 + m.rounding) >> m.shift;
}

// Float results are stored as they are, or rounded to nearest (ties to
// even) and clamped for 16-bit outputs; integer results saturate.
template <class Dst>
inline Dst Store(float v) {
  if constexpr (std::is_same_v<Dst, float>)
    return v;
  else
    return detail::ClampRound<detail::Rounding::kNearestEven, Dst>(v);
}

template <class Dst>
inline Dst Store(int32_t v) {
  return static_cast<Dst>(std::clamp<int32_t>(v, 0, std::numeric_limits<Dst>::max()));
}

// out[i] = the mix of element i and its right neighbour, Channels elements
// on, in a pair of source rows: of columns i and i + 1 for a plane, of one
// channel of two neighbouring pixels for interleaved pixels.
template <int Channels = 1, class Src, class Dst, class Weights>
inline void MixRow(const Src *top, const Src *bottom, Dst *out, int32_t count, const Weights &w) {
  for (int32_t i = 0; i < count; ++i)
    out[i] = Store<Dst>(Mix(w, top[i], top[i + Channels], bottom[i], bottom[i + Channels]));
}

// count outputs of the vertical mix of one source column.
template <class Src, class Dst, class Weights>
inline void MixColumn(Src top, Src bottom, Dst *out, int32_t count, const Weights &w) {
  const Dst v = Store<Dst>(Mix(w, top, top, bottom, bottom));
  std::fill(out, out + count, v);
}

// Plain: size.width x size.height outputs (pixels of Channels interleaved
// elements) from (size.width + 1) x (size.height + 1) source pixels.
template <int RowsPerStep, int Channels = 1, class Src, class Dst, class Weights>
void MixPlain(const Src *src, int32_t srcStep, Dst *dst, int32_t dstStep, TSizei size,
              const Weights &w) {
  for (int32_t y0 = 0; y0 < size.height; y0 += RowsPerStep)
    for (int32_t y = y0; y < std::min(y0 + RowsPerStep, size.height); ++y)
      MixRow<Channels>(detail::RowAt(src, y, srcStep), detail::RowAt(src, y + 1, srcStep),
                       detail::RowAt(dst, y, dstStep), size.width * Channels, w);
}

// Edge-filled: output rows of size.width pixels over source rows of
// size.width - left - right + 1 pixels.
template <int RowsPerStep, class Src, class Dst, class Weights>
void MixEdgeFilled(const Src *src, int32_t srcStep, Dst *dst, int32_t dstStep, TSizei size,
                   const Weights &w, int32_t left, int32_t right) {
  const int32_t inner = size.width - left - right;
  for (int32_t y0 = 0; y0 < size.height; y0 += RowsPerStep)
    for (int32_t y = y0; y < std::min(y0 + RowsPerStep, size.height); ++y) {
      const Src *top = detail::RowAt(src, y, srcStep);
      const Src *bottom = detail::RowAt(src, y + 1, srcStep);
      Dst *out = detail::RowAt(dst, y, dstStep);
      MixColumn(top[0], bottom[0], out, left, w);
      MixRow(top, bottom, out + left, inner, w);
      MixColumn(top[inner], bottom[inner], out + left + inner, right, w);
    }
}

}  // namespace prim::shift

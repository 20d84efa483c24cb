// The steps the stepped forms of the rotation share, written once on GCC's
// vectors of N lanes: the AVX2 form (rotate_avx2.cpp) builds them on 4
// lanes and the AVX-512 form (rotate_avx512.cpp) on 8, each including this
// file under its instruction set (#pragma GCC target) and adding its own
// reads of the corner pixels and packing of the bytes. Every lane does the
// plain form's operations (rotate.cpp) in their order and precision, so the
// bytes are the same. `Ops` gives the form's Max(a, b) = a > b ? a : b and
// Min(a, b) = a < b ? a : b, one instruction each (the processor's max and
// min return b on a NaN, as the comparisons do).
#pragma once

#include <cstdint>

#include "image.h"

namespace vsk::rotate_steps {

// 2^52: a byte in the low bits of its pattern is the double 2^52 + byte.
constexpr int64_t kTwo52Bits = 0x4330000000000000;
constexpr double kTwo52 = 4503599627370496.0;

template <int N>
struct Lanes {
  typedef double Double __attribute__((vector_size(8 * N)));
  typedef int32_t Int __attribute__((vector_size(4 * N)));
  typedef int64_t Long __attribute__((vector_size(8 * N)));
};

// The turn and the picture's size, as the steps use them.
struct Turn {
  double cosA, sinA, cx, cy;
  int32_t width, height;
};

// N output pixels ready to sample: the byte offsets of the left pixel of
// each upper and lower pair of neighbours, and the two fractions.
template <int N>
struct Block {
  typename Lanes<N>::Int top, bottom;
  typename Lanes<N>::Double fx, fy;
};

// Steps 1-3 for the pixels whose x (as doubles) are `xs`, on the row whose
// dy sinA and dy cosA are given.
template <int N, int32_t bpp, class Ops>
[[gnu::always_inline]] inline Block<N> Prepare(const Turn &t, typename Lanes<N>::Double xs, double dySin,
                                               double dyCos) {
  using Double = typename Lanes<N>::Double;
  using Int = typename Lanes<N>::Int;
  using Long = typename Lanes<N>::Long;
  // 1. The source position: sx = dx cosA + dy sinA + cx,
  // sy = -dx sinA + dy cosA + cy.
  const Double dx = xs - t.cx;
  Double sx = dx * t.cosA + dySin + t.cx;
  Double sy = -dx * t.sinA + dyCos + t.cy;
  // 2. Clamped as std::clamp does, v < lo ? lo : hi < v ? hi : v, which is
  // Min(hi, Max(lo, v)).
  const Double zero = {}, lastX = zero + (t.width - 1), lastY = zero + (t.height - 1);
  sx = Ops::Min(lastX, Ops::Max(zero, sx));
  sy = Ops::Min(lastY, Ops::Max(zero, sy));
  // 3. Integer parts and fractions. The upper and lower rows are y0 and
  // min(y0 + 1, height - 1). A pair starts at min(x0, width - 2): on the
  // last column (x0 = width - 1, so fx = 0 and top = a exactly) the pair
  // starts one pixel left and fx becomes 1, so that top = a' + (b' - a')
  // is b' = a exactly, the same value; every read stays inside the row.
  const Int x0 = __builtin_convertvector(sx, Int), y0 = __builtin_convertvector(sy, Int);
  const Double fx = sx - __builtin_convertvector(x0, Double);
  const Double fy = sy - __builtin_convertvector(y0, Double);
  const Int y1 = y0 + 1 < t.height - 1 ? y0 + 1 : t.height - 1;
  const Int column = (x0 < t.width - 2 ? x0 : t.width - 2) * bpp;
  const int32_t rowBytes = t.width * bpp;
  return {y0 * rowBytes + column, y1 * rowBytes + column,
          __builtin_convertvector(x0, Long) >= t.width - 1 ? 1.0 : fx, fy};
}

// Step 4: one channel of N pixels from its corner bytes as 2^52 + byte
// (a, b upper, c, d lower), rounded as ToByte does. Differences of biased
// bytes are the exact differences of the bytes.
template <int N, class Ops>
[[gnu::always_inline]] inline typename Lanes<N>::Int Blend(typename Lanes<N>::Double a,
                                                           typename Lanes<N>::Double b,
                                                           typename Lanes<N>::Double c,
                                                           typename Lanes<N>::Double d,
                                                           typename Lanes<N>::Double fx,
                                                           typename Lanes<N>::Double fy) {
  using Double = typename Lanes<N>::Double;
  const Double top = (a - kTwo52) + (b - a) * fx;
  const Double bottom = (c - kTwo52) + (d - c) * fx;
  // v + 0.5 held to 0..255 (NaN gives 0) and truncated.
  const Double zero = {};
  Double v = top + (bottom - top) * fy + 0.5;
  v = Ops::Min(Ops::Max(v, zero), zero + 255.0);
  return __builtin_convertvector(v, typename Lanes<N>::Int);
}

}  // namespace vsk::rotate_steps

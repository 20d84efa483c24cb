// The steps the stepped forms of the rotation share, written once on GCC's
// vectors of N lanes, one output pixel a lane: the AVX2 form
// (rotate_avx2.cpp) builds them on 4 lanes and the AVX-512 form
// (rotate_avx512.cpp) on 8, each including this file under its instruction
// set and giving its own `Ops`: Gather(pixels, offsets), the 32-bit words at
// those byte offsets, ToDouble(i), the lanes' integers as doubles (one
// instruction, where GCC's conversion takes halves), and Max(a, b) = a > b ?
// a : b and Min(a, b) = a < b ? a : b, one instruction each (the
// processor's max and min return b on a NaN, as the comparisons do). A form
// may also give RowTaps, a quicker way to read the 4 x 4 pixels of a block
// whose taps all lie inside the rows (see Rows), and Store(packed, n, out)
// for three-byte pixels. Every lane does the plain form's operations
// (rotate.cpp) in their order and precision, so the bytes are the same.
#pragma once

#include <cstdint>
#include <cstring>

#include "alpha_weighing.h"
#include "image.h"
#include "rotate_forms.h"

namespace vsk::rotate_steps {

template <int N>
struct Lanes {
  typedef double Double __attribute__((vector_size(8 * N)));
  typedef int32_t Int __attribute__((vector_size(4 * N)));
};

// The taps of a block read by gathers: Row(r) gives row r, whose Tap(k)
// is each lane's 32-bit word at its k-th column (the pixel's bytes from its
// lowest) and Channel(word, c) its byte c as doubles. A three-byte pixel at
// the buffer's very end would read one byte past it: `guarded` taps read
// their words at most at `lastWord`, shifted down by what they were moved.
template <int N, bool guarded, class Ops>
struct GatheredTaps {
  using Int = typename Lanes<N>::Int;
  const uint8_t *pixels;
  int32_t lastWord;
  const Int *rowAt, *column;

  struct RowOf {
    const GatheredTaps &taps;
    Int at;
    [[gnu::always_inline]] Int Tap(int k) const {
      const Int offset = at + taps.column[k];
      if constexpr (!guarded) return Ops::Gather(taps.pixels, offset);
      const Int safe = offset < taps.lastWord ? offset : taps.lastWord;
      return Ops::Gather(taps.pixels, safe) >> ((offset - safe) * 8);
    }
    [[gnu::always_inline]] static typename Lanes<N>::Double Channel(Int word, int c) {
      return Ops::ToDouble((word >> (8 * c)) & 255);
    }
  };
  [[gnu::always_inline]] RowOf Row(int r) const { return {*this, rowAt[r]}; }
};

// Pixels of one output row from x on (n <= N of them): `packed` holds each
// pixel's bytes in its lane, the lowest first. Three-byte pixels are
// written as the form's Store writes them or as words, each word's fourth
// byte overwritten by the next pixel, and the last one as three bytes.
template <int N, int32_t bpp, class Ops>
[[gnu::always_inline]] inline void Store(typename Lanes<N>::Int packed, int32_t n, uint8_t *out) {
  if constexpr (bpp == 4) {
    std::memcpy(out, &packed, static_cast<size_t>(n) * 4);
  } else if constexpr (requires { Ops::Store(packed, n, out); }) {
    Ops::Store(packed, n, out);
  } else {
    int32_t words[N];
    std::memcpy(words, &packed, sizeof words);
    for (int32_t i = 0; i + 1 < n; ++i) std::memcpy(out + 3 * i, &words[i], 4);
    std::memcpy(out + 3 * (n - 1), &words[n - 1], 3);
  }
}

// Steps 4-5 for a block whose taps `taps` reads, weighed by wx and wy: `n`
// <= N pixels written at `out`.
template <int N, int32_t bpp, class Ops, class Taps>
[[gnu::always_inline]] inline void Weigh(const Taps &taps, const typename Lanes<N>::Double *wx,
                                         const typename Lanes<N>::Double *wy, int32_t n,
                                         uint8_t *out) {
  using Double = typename Lanes<N>::Double;
  using Int = typename Lanes<N>::Int;
  constexpr int sums = kSums<bpp>;
  const Double zero = {};
  // 4. Each row weighed along x, then the rows down y, sum by sum; a
  // four-byte tap gives its colour times its opacity, its alpha and 255
  // (TapValue).
  Double v[sums];
  for (int r = 0; r < 4; ++r) {
    const auto row = taps.Row(r);
    Double sum[sums];
    for (int k = 0; k < 4; ++k) {
      const auto tap = row.Tap(k);
      Double value[sums];
      for (int c = 0; c < bpp; ++c) value[c] = row.Channel(tap, c);
      if constexpr (bpp == 4) {
        for (int c = 0; c < 3; ++c) value[c] = ByOpacity(value[c], value[3]);
        value[4] = zero + 255.0;
      }
      for (int s = 0; s < sums; ++s) sum[s] = k == 0 ? wx[0] * value[s] : sum[s] + wx[k] * value[s];
    }
    for (int s = 0; s < sums; ++s) v[s] = r == 0 ? wy[0] * sum[s] : v[s] + wy[r] * sum[s];
  }
  // 5. Rounded as RoundSums does: colour first turned straight, then
  // v + 0.5 held to 0..255 (NaN gives 0) and truncated; the bytes packed a
  // pixel a lane and stored.
  if constexpr (bpp == 4) {
    const Double scale = StraightScale(v[3], v[4]);
    for (int c = 0; c < 3; ++c) v[c] = v[c] * scale;
  }
  Int packed = {};
  for (int c = 0; c < bpp; ++c) {
    const Double q = Ops::Min(Ops::Max(v[c] + 0.5, zero), zero + 255.0);
    packed |= __builtin_convertvector(q, Int) << (8 * c);
  }
  Store<N, bpp, Ops>(packed, n, out);
}

// Output rows [y0, y1) of `src`, N pixels a step, with the cubic of
// kRotateFilter.
template <int N, int32_t bpp, class Ops>
[[gnu::always_inline]] inline void Rows(const Image &src, const Turn &t, int32_t y0, int32_t y1,
                                        uint8_t *out) {
  using Double = typename Lanes<N>::Double;
  using Int = typename Lanes<N>::Int;
  const uint8_t *pixels = src.pixels.data();
  const int32_t width = src.width, height = src.height, rowBytes = width * bpp;
  const int32_t lastWord = static_cast<int32_t>(src.pixels.size()) - 4;
  constexpr double a = CubicA(kRotateFilter);
  Double lanes;
  for (int i = 0; i < N; ++i) lanes[i] = i;
  const Double zero = {}, lastX = zero + (width - 1), lastY = zero + (height - 1);
  for (int32_t y = y0; y < y1; ++y) {
    const double dySin = (y - t.cy) * t.sinA, dyCos = (y - t.cy) * t.cosA;
    uint8_t *row = out + static_cast<size_t>(y) * rowBytes;
    for (int32_t x = 0; x < width; x += N) {
      // 1. The source position: sx = dx cosA + dy sinA + cx,
      // sy = -dx sinA + dy cosA + cy.
      const Double dx = (lanes + static_cast<double>(x)) - t.cx;
      Double sx = dx * t.cosA + dySin + t.cx;
      Double sy = -dx * t.sinA + dyCos + t.cy;
      // 2. Clamped as std::clamp does, v < lo ? lo : hi < v ? hi : v, which
      // is Min(hi, Max(lo, v)).
      sx = Ops::Min(lastX, Ops::Max(zero, sx));
      sy = Ops::Min(lastY, Ops::Max(zero, sy));
      // 3. Integer parts, fractions and the weights of the four columns and
      // rows, which start one pixel before the integer part; taps past an
      // edge read the edge pixel.
      const Int x0 = __builtin_convertvector(sx, Int), y0 = __builtin_convertvector(sy, Int);
      Double wx[4], wy[4];
      CubicWeights<Double>(sx - Ops::ToDouble(x0), a, wx);
      CubicWeights<Double>(sy - Ops::ToDouble(y0), a, wy);
      Int column[4], rowAt[4];
      for (int k = 0; k < 4; ++k) {
        Int cx = x0 + (k - 1), cy = y0 + (k - 1);
        cx = cx < 0 ? 0 : cx;
        cy = cy < 0 ? 0 : cy;
        cx = cx > width - 1 ? width - 1 : cx;
        cy = cy > height - 1 ? height - 1 : cy;
        column[k] = cx * bpp;
        rowAt[k] = cy * rowBytes;
      }
      const int32_t n = width - x < N ? width - x : N;
      uint8_t *at = row + static_cast<size_t>(x) * bpp;
      // Where every lane's four columns are x0 - 1 .. x0 + 2 unclamped,
      // a form's RowTaps reads each lane's row as one run of bytes from
      // the first column (16 bytes, inside the buffer).
      if constexpr (requires { Ops::template RowTaps<bpp>::kRunBytes; }) {
        using RowTaps = typename Ops::template RowTaps<bpp>;
        const Int fits = (x0 >= 1) & (x0 <= width - 3) &
                         (rowAt[3] + column[0] <= lastWord + 4 - RowTaps::kRunBytes);
        bool inside = true;
        for (int i = 0; i < N; ++i) inside &= fits[i] != 0;
        if (inside) {
          Weigh<N, bpp, Ops>(RowTaps(pixels, rowAt, column[0]), wx, wy, n, at);
          continue;
        }
      }
      // The last taps of a block read furthest into the buffer.
      bool guarded = false;
      if constexpr (bpp == 3) {
        const Int last = rowAt[3] + column[3];
        for (int i = 0; i < N; ++i) guarded |= last[i] > lastWord;
      }
      if (guarded)
        Weigh<N, bpp, Ops>(GatheredTaps<N, true, Ops>{pixels, lastWord, rowAt, column}, wx, wy, n,
                           at);
      else
        Weigh<N, bpp, Ops>(GatheredTaps<N, false, Ops>{pixels, lastWord, rowAt, column}, wx, wy, n,
                           at);
    }
  }
}

}  // namespace vsk::rotate_steps

// Row kernel templates over the comparison and the channel count; the kernel
// sets instantiate them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "morphology/byte_vectors.h"
#include "morphology/extreme_ops.h"

namespace prim::morphology {

// The outputs whose window passes an end of the row: the left ones by a
// running extreme forwards, the right ones backwards. An output whose window
// covers both ends is written by both with the same value.
template <class Op, int C>
void RowEnds(const uint8_t *s, uint8_t *d, int32_t W, int32_t L, int32_t a) {
  const int32_t leftEnd = std::min(a, W);                 // outputs 0 .. leftEnd - 1
  const int32_t rightBegin = std::max(W - L + a + 1, 0);  // outputs rightBegin .. W - 1
  for (int c = 0; c < C; ++c) {
    if (leftEnd > 0) {
      const int32_t firstEnd = std::min(L - 1 - a, W - 1);
      uint8_t m = s[c];
      for (int32_t i = 1; i <= firstEnd; ++i) m = Op::Pick(m, s[i * C + c]);
      d[c] = m;
      for (int32_t x = 1; x < leftEnd; ++x) {
        const int32_t e = x - a + L - 1;
        if (e <= W - 1) m = Op::Pick(m, s[e * C + c]);
        d[x * C + c] = m;
      }
    }
    if (rightBegin < W) {
      uint8_t m = s[(W - 1) * C + c];
      for (int32_t i = std::max(W - 1 - a, 0); i < W - 1; ++i) m = Op::Pick(m, s[i * C + c]);
      d[(W - 1) * C + c] = m;
      for (int32_t x = W - 2; x >= rightBegin; --x) {
        if (x - a >= 0) m = Op::Pick(m, s[(x - a) * C + c]);
        d[x * C + c] = m;
      }
    }
  }
}

// A run of compile-time length L: the middle outputs, whose windows lie in
// the row, fold the L shifted copies in vectors of kBytes bytes (inlined, so
// that a wider form's kernel compiles it for its instructions).
template <class Op, int C, int L, int kBytes = 16>
__attribute__((always_inline)) inline void RowRun(const uint8_t *s, uint8_t *d, int32_t W,
                                                  int32_t /*runLength*/, int32_t a) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(W - L + 1) * C;
  ByteVectors<kBytes>::template Window<Op, L>(s, C, d + static_cast<std::ptrdiff_t>(a) * C, n);
  RowEnds<Op, C>(s, d, W, L, a);
}

// Any run length. Runs are processed at most 63 pixels at a time: the middle
// goes in blocks of L + 1 outputs that share one suffix table and one
// running prefix (about three comparisons an output whatever L), and longer
// runs are then widened in place, each step at most doubling the run.
template <class Op, int C>
void RowGeneral(const uint8_t *s, uint8_t *d, int32_t W, int32_t runLength, int32_t anchor) {
  constexpr int32_t kMaxRun = 63;
  const int32_t L = std::min(runLength, kMaxRun);
  const int32_t a = runLength > kMaxRun ? std::min(anchor, kMaxRun - 1) : anchor;
  uint8_t suffix[kMaxRun];
  auto S = [&](int32_t i, int c) { return s[i * C + c]; };
  for (int c = 0; c < C; ++c) {
    for (int32_t s0 = 0; s0 + L - 1 <= W - 1; s0 += L + 1) {
      const int32_t p = s0 + L;
      uint8_t *out = d + static_cast<std::ptrdiff_t>(s0 + a) * C + c;
      if (L >= 2) {
        suffix[L - 1] = S(p - 1, c);
        for (int32_t k = L - 2; k >= 1; --k) suffix[k] = Op::Pick(S(s0 + k, c), suffix[k + 1]);
        out[0] = Op::Pick(S(s0, c), suffix[1]);
      } else {
        out[0] = S(s0, c);
      }
      uint8_t prefix = 0;
      for (int32_t k = 1; k <= L && p + k - 1 <= W - 1; ++k) {
        prefix = k == 1 ? S(p, c) : Op::Pick(prefix, S(p + k - 1, c));
        out[static_cast<std::ptrdiff_t>(k) * C] = k < L ? Op::Pick(suffix[k], prefix) : prefix;
      }
    }
  }
  RowEnds<Op, C>(s, d, W, L, a);
  if (runLength <= kMaxRun) return;
  int32_t covered = kMaxRun;
  while (anchor >= covered) {
    const int32_t step = std::min(anchor - covered + 1, covered);
    for (int32_t x = W - 1; x >= 1; --x)
      for (int c = 0; c < C; ++c)
        d[x * C + c] = Op::Pick(d[x * C + c], d[std::max(x - step, 0) * C + c]);
    covered += step;
  }
  while (runLength > covered) {
    const int32_t step = std::min(runLength - covered, covered);
    for (int32_t x = 0; x <= W - 2; ++x)
      for (int c = 0; c < C; ++c)
        d[x * C + c] = Op::Pick(d[x * C + c], d[std::min(x + step, W - 1) * C + c]);
    covered += step;
  }
}

// Run length 1: a copy.
template <int C>
void RowCopy(const uint8_t *s, uint8_t *d, int32_t W, int32_t, int32_t) {
  std::memcpy(d, s, static_cast<std::size_t>(W) * C);
}

}  // namespace prim::morphology

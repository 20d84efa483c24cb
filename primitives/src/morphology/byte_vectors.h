// The byte loops of the morphology over vectors of kBytes bytes: 16 for the
// plain form (SSE2), 32 and 64 for the AVX2 and AVX-512 forms, which build
// these templates inside functions compiled for their instructions. Maximum
// and minimum are exact, so every width gives the same bytes.
//
// Each loop covers whole vectors and then one last vector that ends at the
// last byte, overlapping the one before; the overlap writes the same values
// again (an extreme of values already taken is unchanged), so no tail loop
// is needed unless the whole row is shorter than one vector.
#pragma once

#include <cstddef>
#include <cstdint>

#include "morphology/extreme_ops.h"

#define PRIM_INLINE __attribute__((always_inline)) inline

namespace prim::morphology {

template <int kBytes>
struct ByteVectors {
  typedef uint8_t V __attribute__((vector_size(kBytes)));

  // Vectors go by reference: a wide vector passed by value would cross the
  // baseline calling convention.
  static PRIM_INLINE void Load(V &v, const uint8_t *p) { __builtin_memcpy(&v, p, sizeof v); }
  static PRIM_INLINE void Store(uint8_t *p, const V &v) { __builtin_memcpy(p, &v, sizeof v); }
  // a = Op(a, the kBytes bytes at p).
  template <class Op>
  static PRIM_INLINE void PickFrom(V &a, const uint8_t *p) {
    V b;
    Load(b, p);
    if constexpr (Op::kIdentity == 0)
      a = a > b ? a : b;
    else
      a = a < b ? a : b;
  }

  // d[i] = Op over t < L of s[i + t step], for i < n; d must not overlap s.
  template <class Op, int L>
  static PRIM_INLINE void Window(const uint8_t *s, std::ptrdiff_t step, uint8_t *d,
                                 std::ptrdiff_t n) {
    if (n < kBytes) {
      for (std::ptrdiff_t i = 0; i < n; ++i) {
        uint8_t v = s[i];
        for (int t = 1; t < L; ++t) v = Op::Pick(v, s[i + t * step]);
        d[i] = v;
      }
      return;
    }
    for (std::ptrdiff_t i = 0;; i += kBytes) {
      if (i > n - kBytes) i = n - kBytes;
      V v;
      Load(v, s + i);
      for (int t = 1; t < L; ++t) PickFrom<Op>(v, s + i + t * step);
      Store(d + i, v);
      if (i == n - kBytes) return;
    }
  }

  // dst[i] = Op over the `count` rows (count >= 1) at i, kept in a register
  // across the rows; dst must not overlap the rows.
  template <class Op>
  static PRIM_INLINE void Range(const uint8_t *const *rows, int32_t count, uint8_t *dst,
                                std::ptrdiff_t n) {
    if (n < kBytes) {
      for (std::ptrdiff_t i = 0; i < n; ++i) {
        uint8_t v = rows[0][i];
        for (int32_t t = 1; t < count; ++t) v = Op::Pick(v, rows[t][i]);
        dst[i] = v;
      }
      return;
    }
    for (std::ptrdiff_t i = 0;; i += kBytes) {
      if (i > n - kBytes) i = n - kBytes;
      V v;
      Load(v, rows[0] + i);
      for (int32_t t = 1; t < count; ++t) PickFrom<Op>(v, rows[t] + i);
      Store(dst + i, v);
      if (i == n - kBytes) return;
    }
  }

  // Two outputs of windows that share kShared rows, in one pass that keeps
  // the shared extreme in a register: d0 = Op(first, shared rows),
  // d1 = Op(shared rows, last). d0 and d1 must not overlap the inputs.
  template <class Op, int kShared>
  static PRIM_INLINE void Pair(const uint8_t *const *shared, const uint8_t *first,
                               const uint8_t *last, uint8_t *d0, uint8_t *d1, std::ptrdiff_t n) {
    if (n < kBytes) {
      for (std::ptrdiff_t i = 0; i < n; ++i) {
        uint8_t v = shared[0][i];
        for (int t = 1; t < kShared; ++t) v = Op::Pick(v, shared[t][i]);
        d0[i] = Op::Pick(first[i], v);
        d1[i] = Op::Pick(v, last[i]);
      }
      return;
    }
    for (std::ptrdiff_t i = 0;; i += kBytes) {
      if (i > n - kBytes) i = n - kBytes;
      V v, v0, v1;
      Load(v, shared[0] + i);
      for (int t = 1; t < kShared; ++t) PickFrom<Op>(v, shared[t] + i);
      v0 = v;
      v1 = v;
      PickFrom<Op>(v0, first + i);
      PickFrom<Op>(v1, last + i);
      Store(d0 + i, v0);
      Store(d1 + i, v1);
      if (i == n - kBytes) return;
    }
  }

  // dst[i] = Op(a[i], b[i]) for i < n; dst may be a or b.
  template <class Op>
  static PRIM_INLINE void Combine(const uint8_t *a, const uint8_t *b, uint8_t *dst,
                                  std::ptrdiff_t n) {
    if (n < kBytes) {
      for (std::ptrdiff_t i = 0; i < n; ++i) dst[i] = Op::Pick(a[i], b[i]);
      return;
    }
    for (std::ptrdiff_t i = 0;; i += kBytes) {
      if (i > n - kBytes) i = n - kBytes;
      V v;
      Load(v, a + i);
      PickFrom<Op>(v, b + i);
      Store(dst + i, v);
      if (i == n - kBytes) return;
    }
  }
};

}  // namespace prim::morphology

#undef PRIM_INLINE

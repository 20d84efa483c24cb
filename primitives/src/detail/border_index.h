// Where a position outside a row or column of n pixels reads from, for the
// filter border kinds. Shared by the Gaussian passes and the fixed-kernel
// row filters.
#pragma once

#include <cstdint>

namespace prim::detail {

// Index of position i in 0..n-1 under kind 1 to 4; kind 0 (constant) has no
// index and is answered by the caller. Reflections and wraps repeat as often
// as needed, so any i is valid.
inline int64_t BorderIndex(int32_t kind, int64_t i, int64_t n) {
  if (i >= 0 && i < n) return i;
  auto mod = [](int64_t v, int64_t m) {
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
  };
  switch (kind) {
    case 2:
      return mod(i, n);
    case 3: {
      if (n == 1) return 0;
      const int64_t p = mod(i, 2 * n - 2);
      return p < n ? p : 2 * n - 2 - p;
    }
    case 4: {
      const int64_t p = mod(i, 2 * n);
      return p < n ? p : 2 * n - 1 - p;
    }
    default:
      return i < 0 ? 0 : n - 1;
  }
}

// Border-extended value e(i) of a row of n floats.
inline float BorderValueAt(const float *row, int64_t n, int32_t kind, float constant, int64_t i) {
  if (i >= 0 && i < n) return row[i];
  if (kind == 0) return constant;
  return row[BorderIndex(kind, i, n)];
}

}  // namespace prim::detail

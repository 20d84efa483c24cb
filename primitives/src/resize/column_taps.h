// Vertical passes that combine float row buffers into one result row; the
// cubic, the Lanczos and the weighted-tap drivers store through them.
#pragma once

#include <cstdint>

#include "resize/kernel_support.h"

namespace prim::resize {

// The four-point cubic through samples at -1, 0, 1, 2, evaluated at t in
// Newton's forward-difference form in single precision; e holds e1, e2,
// e3 of t.
struct CubicFactors {
  float e1, e2, e3;
  explicit CubicFactors(float t) {
    e1 = 1.0f + t;
    e2 = t * e1 * 0.5f;
    e3 = (t - 1.0f) * e2 / 3.0f;
  }
  float operator()(float pm1, float p0, float p1, float p2) const {
    const float d1 = p0 - pm1;
    const float d2 = p1 - 2.0f * p0 + pm1;
    const float d3 = p2 - 3.0f * p1 + 3.0f * p0 - pm1;
    return pm1 + e3 * d3 + e2 * d2 + e1 * d1;
  }
};

// Cubic column pass: result element (j, n) from the buffers of source rows
// k - 1 .. k + 2 at the row's fraction.
template <class T, class F>
void CubicColumn(T *dst, int32_t width, float t, const float *const *rows) {
  const CubicFactors cubic(t);
  for (int32_t j = 0; j < width; ++j) {
    for (int n = 0; n < F::kComputed; ++n) {
      const int32_t e = j * F::kComputed + n;
      dst[j * F::kStride + n] =
          StoreFromFloat<T>(cubic(rows[0][e], rows[1][e], rows[2][e], rows[3][e]));
    }
  }
}

// Weighted column pass over Taps buffers (four or six) in ascending source
// order: the products of weight and buffer value added left to right in
// single precision, stored as the element type's rounding says.
template <int Taps, class T, class F>
void ColumnTaps(T *dst, int32_t width, const float *w, const float *const *rows) {
  for (int32_t j = 0; j < width; ++j) {
    for (int n = 0; n < F::kComputed; ++n) {
      const int32_t e = j * F::kComputed + n;
      float v = rows[0][e] * w[0];
      for (int i = 1; i < Taps; ++i) v += rows[i][e] * w[i];
      dst[j * F::kStride + n] = StoreFromFloat<T>(v);
    }
  }
}

}  // namespace prim::resize

// Float to integer conversions with the family's rounding codes and
// saturation. No path converts a NaN or an out-of-range value to an
// integer type directly: each clamps first.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "primitives/core.h"

namespace prim::detail {

// Saturates v to the range of the integer type I, then truncates toward
// zero. NaN gives 0.
template <class I, class F>
inline I SaturateTrunc(F v) {
  constexpr F lo = static_cast<F>(std::numeric_limits<I>::min());
  constexpr F hi = static_cast<F>(std::numeric_limits<I>::max());
  if (!(v == v)) return 0;
  if (v <= lo) return std::numeric_limits<I>::min();
  if (v >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

// Rounds a float that lies strictly inside (lo, hi) of a destination
// range, or is NaN, by a rounding code: 0 truncates, 1 rounds to nearest
// with ties to even, any other value adds one half with the sign of v and
// truncates. The half is added in single precision, so a value just below
// a half can round up (0.49999997f + 0.5f is 1.0f). NaN gives 0.
inline int32_t RoundInside(float v, int32_t roundMode) {
  if (std::isnan(v)) return 0;
  if (roundMode == PRIM_ROUND_ZERO) return static_cast<int32_t>(v);
  const float half = v < 0.0f ? -0.5f : 0.5f;
  const float s = v + half;
  const int32_t r = static_cast<int32_t>(s);
  if (roundMode == PRIM_ROUND_NEAREST_EVEN && (r & 1) != 0 &&
      s == static_cast<float>(r)) {
    return v < 0.0f ? r + 1 : r - 1;
  }
  return r;
}

// Clamps v to [lo, hi] (v >= hi gives hi, v <= lo gives lo; the
// comparisons include the bounds, so infinities saturate) and rounds the
// inside by the rounding code. NaN gives 0.
template <class I>
inline I ClampRound(float v, int32_t roundMode) {
  constexpr float lo = static_cast<float>(std::numeric_limits<I>::min());
  constexpr float hi = static_cast<float>(std::numeric_limits<I>::max());
  if (v >= hi) return std::numeric_limits<I>::max();
  if (v <= lo) return std::numeric_limits<I>::min();
  return static_cast<I>(RoundInside(v, roundMode));
}

}  // namespace prim::detail

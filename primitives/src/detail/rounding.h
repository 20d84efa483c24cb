// Float to integer conversions with the family's rounding codes and
// saturation. No path converts a NaN or an out-of-range value to an
// integer type directly: each clamps first. The forms are written as
// selects rather than branches so that loops over them vectorise.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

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

// The three rounding behaviours, as compile-time modes.
enum class Rounding { kZero, kNearestEven, kHalfAway };

inline Rounding RoundingOf(int32_t roundMode) {
  return roundMode == PRIM_ROUND_ZERO           ? Rounding::kZero
         : roundMode == PRIM_ROUND_NEAREST_EVEN ? Rounding::kNearestEven
                                                : Rounding::kHalfAway;
}

// Clamps v to the range of I (v at or above the top gives the top, at or
// below the bottom the bottom, infinities included; NaN gives 0), then
// rounds: kZero truncates; kHalfAway adds one half with the sign of the
// value in single precision and truncates; kNearestEven does the same and
// then steps an odd result that the sum hit exactly back toward zero, so
// halves go to the even neighbour. Because the half is added in single
// precision, a value just below a half can round up (0.49999997f gives 1
// in kHalfAway, 0 in kNearestEven). I is at most 16 bits wide.
//
// kNearestEven is computed in a form with no integer test that vectorises
// to a handful of instructions: with s = c + half, the difference s - half
// is exact (|s| < 2^23, so half is a multiple of the spacing of s), and
// rounding it to the nearest integer, ties to even, gives exactly the
// truncated s stepped down on odd exact hits. That rounding is the
// classic add-and-subtract of 2^23, exact for |s - half| < 2^22.
template <Rounding R, class I>
inline I ClampRound(float v) {
  static_assert(sizeof(I) <= 2, "the clamp must fit an int32 conversion");
  constexpr float lo = static_cast<float>(std::numeric_limits<I>::min());
  constexpr float hi = static_cast<float>(std::numeric_limits<I>::max());
  float c = v > lo ? v : lo;  // NaN fails the test and takes lo
  c = c < hi ? c : hi;
  if constexpr (std::is_signed_v<I>) c = v == v ? c : 0.0f;
  if constexpr (R == Rounding::kZero) {
    return static_cast<I>(static_cast<int32_t>(c));
  } else {
    // Unsigned results never see a negative value after the clamp.
    float half = 0.5f;
    if constexpr (std::is_signed_v<I>) half = c < 0.0f ? -0.5f : 0.5f;
    const float s = c + half;
    if constexpr (R == Rounding::kHalfAway) {
      return static_cast<I>(static_cast<int32_t>(s));
    } else {
      constexpr float kShift = 8388608.0f;  // 2^23
      float shift = kShift;
      if constexpr (std::is_signed_v<I>) shift = c < 0.0f ? -kShift : kShift;
      const float t = s - half;
      return static_cast<I>(static_cast<int32_t>((t + shift) - shift));
    }
  }
}

// Calls body.template operator()<R>() with the mode of a rounding code.
template <class Body>
inline void WithRounding(int32_t roundMode, Body &&body) {
  switch (RoundingOf(roundMode)) {
    case Rounding::kZero:
      body.template operator()<Rounding::kZero>();
      break;
    case Rounding::kNearestEven:
      body.template operator()<Rounding::kNearestEven>();
      break;
    case Rounding::kHalfAway:
      body.template operator()<Rounding::kHalfAway>();
      break;
  }
}

}  // namespace prim::detail

// Conversions of floating-point values to pixel integers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace sculpt {

// Truncates towards zero. Values beyond the int32 range saturate and NaN
// gives 0, so a wild coordinate never makes the conversion undefined.
inline int32_t TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// TruncToInt of a float, without the detour through double: no float lies
// between 2^31 - 1 and 2^31, so the float limits give the same results.
inline int32_t TruncFloatToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// A 64-bit integer limited to the int32 range.
inline int32_t ClampToInt(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace sculpt

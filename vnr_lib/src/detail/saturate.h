// Saturating conversions from float results to bytes and integers. Every
// float-to-byte step of the library goes through SaturateToByte, so no NaN
// or out-of-range value ever reaches a byte.
#pragma once

#include <cstdint>

namespace vnr {

// Clamps to 0..255 and truncates toward zero; NaN gives 0.
inline uint8_t SaturateToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

inline uint8_t SaturateToByte(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(v);
}

// Truncates toward zero into int32, saturating at the type's ends; NaN gives 0.
inline int32_t TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace vnr

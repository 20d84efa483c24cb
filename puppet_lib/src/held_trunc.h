// Float to int32 for coordinates the library computes from outside data: a
// fit or a projection far off the picture must still convert defined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace puppet {

// The largest float below 2^31: every float of [-kInt32Span, kInt32Span]
// converts to int32.
inline constexpr float kInt32Span = 2147483520.0f;

// trunc(v) held to [-limit, limit] (limit at most kInt32Span); a NaN, which
// passes any clamp, gives 0.
inline int32_t TruncHeld(float v, float limit = kInt32Span) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -limit, limit));
}

}  // namespace puppet

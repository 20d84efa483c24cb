/*
 * Averages weighted byte pictures into one and fades one half of a 3-byte picture to 128. Result
 * divides by the weight sum only when that sum is away from zero, and otherwise clamps the raw
 * sums.
 */
#include "blend.h"

#include <cmath>

#include "detail/saturate.h"

namespace vnr {

void TBlendAccumulator::Add(const uint8_t *bytes, float weight) {
  for (size_t i = 0; i < sums_.size(); ++i) sums_[i] += static_cast<float>(bytes[i]) * weight;
  weightSum_ += weight;
}

void TBlendAccumulator::Result(uint8_t *out) const {
  const bool divide = std::fabs(static_cast<double>(weightSum_)) > 1e-5;
  for (size_t i = 0; i < sums_.size(); ++i)
    out[i] = SaturateToByte(divide ? sums_[i] / weightSum_ : sums_[i]);
}

void FadeHalf(uint8_t *rgb, int32_t w, int32_t h, int32_t side) {
  for (int32_t x = 0; x < w; ++x) {
    // With w = 100 and side 1, t is 0 up to column 34, where the byte becomes 128. It is 0.5 at
    // column 42 and 1 from column 50 on, so the ramp ends at the centre line.
    float t = static_cast<float>(side != 0 ? x - w / 2 + 16 : w / 2 - x + 16) * 0.0625f;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t *p = rgb + (static_cast<size_t>(y) * w + x) * 3;
      for (int c = 0; c < 3; ++c)
        p[c] = SaturateToByte(static_cast<float>(p[c]) * t + (1.0f - t) * 128.0f);
    }
  }
}

}  // namespace vnr

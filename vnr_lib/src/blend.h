// Weighted averages of pictures and the half fade, on byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vnr {

// Sums weighted pictures of one byte count and averages them.
class TBlendAccumulator {
 public:
  explicit TBlendAccumulator(size_t bytes) : sums_(bytes, 0.0f) {}
  void Add(const uint8_t *bytes, float weight);
  // The sums divided by the weight sum (when that is not about 0), clamped.
  void Result(uint8_t *out) const;

 private:
  std::vector<float> sums_;
  float weightSum_ = 0.0f;
};

// Fades a 3-byte-a-pixel picture to 128 on one side of its centre line over
// 16 columns: side 0 keeps the left half, any other side the right half.
void FadeHalf(uint8_t *rgb, int32_t width, int32_t height, int32_t side);

}  // namespace vnr

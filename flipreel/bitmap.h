#pragma once
// A frame in memory: the tool's stand-in for a bitmap object.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flipreel {

// One RGB colour, 8 bits per channel.
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb &, const Rgb &) = default;
};

// width x height pixels, top row first, three bytes per pixel in the order
// red, green, blue, no padding between rows.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;

  const uint8_t *Row(int32_t y) const { return rgb.data() + size_t(y) * size_t(width) * 3; }
};

}  // namespace flipreel

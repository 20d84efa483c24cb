// An RGB picture in memory to draw marks on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace demo {

struct Colour {
  uint8_t r, g, b;
};

struct Canvas {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // packed rows, top-down

  // Sets one pixel; positions outside the picture are ignored.
  void Set(int32_t x, int32_t y, Colour c);
  // A filled square of side 2 r + 1 centred on (x, y).
  void Square(int32_t x, int32_t y, int32_t r, Colour c);
  // The outline of the box (x, y)-(x + w - 1, y + h - 1), `thick` pixels wide.
  void Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thick, Colour c);
};

}  // namespace demo

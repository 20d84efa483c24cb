/*
 * Draws decimal numbers in a 3 x 5 bitmap font: ForEachInked yields each inked font pixel of the
 * number's text, and DrawNumber paints each one as a scale-sized block, first grown in the outline
 * colour, then in ink on top.
 */
#include "digit_font.h"

#include <string>

namespace demo {
namespace {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;

// Rows top to bottom; bit 2 is the left column.
constexpr uint8_t kDigits[10][kGlyphHeight] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Calls `cell` for every inked font pixel of `text` at (x, y).
template <class Cell>
void ForEachInked(const std::string &text, Cell &&cell) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < kGlyphWidth; ++col)
        if (kDigits[text[i] - '0'][row] & (4 >> col))
          cell(static_cast<int>(i) * (kGlyphWidth + 1) + col, row);
}

}  // namespace

void DrawNumber(Canvas &canvas, int32_t x, int32_t y, int number, int32_t scale, Colour ink,
                Colour outline) {
  const std::string text = std::to_string(number);
  auto fill = [&](int fx, int fy, int grow, Colour c) {
    // grow widens the block on every side; at scale 2 and grow 2, dx runs from -2 to 3.
    for (int32_t dy = -grow; dy < scale + grow; ++dy)
      for (int32_t dx = -grow; dx < scale + grow; ++dx)
        canvas.Set(x + fx * scale + dx, y + fy * scale + dy, c);
  };
  ForEachInked(text, [&](int fx, int fy) { fill(fx, fy, scale, outline); });
  ForEachInked(text, [&](int fx, int fy) { fill(fx, fy, 0, ink); });
}

}  // namespace demo

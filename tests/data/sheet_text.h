// Text for the test sheets: a built-in 5 x 7 bitmap font of capital
// letters, digits and the punctuation of slider names, drawn into RGB
// pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datatest {

struct Rgb {
  uint8_t r, g, b;
};

// Rows of one line of text at scale 1; a line advances by kTextLineHeight.
inline constexpr int kTextHeight = 7;
inline constexpr int kTextLineHeight = 9;

// Width in pixels of `text` (one line) drawn at `scale`: six font columns
// a character, the last one's gap left out.
int TextWidth(const std::string &text, int scale);

// Draws one line of `text` into an RGB picture of width x height (three
// bytes a pixel, rows top-down), the first character's top-left corner at
// (x, y), each font pixel scale x scale picture pixels, in `ink`. Small
// letters are drawn as capitals and any other character outside the font
// as '?'; pixels outside the picture are left out.
void DrawText(std::vector<uint8_t> &rgb, int width, int height, int x, int y,
              const std::string &text, int scale, Rgb ink);

}  // namespace datatest

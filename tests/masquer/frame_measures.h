// Measures of frames rendered over a flat background colour: where the
// background shows, the head's outline and its pieces, and where two frames
// differ. Frames are the host's RGBA images, rows top-down; masks hold one
// byte a pixel (0 or 1).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image_io.h"

namespace masquer::testing {

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> on;

  bool At(int x, int y) const { return on[static_cast<size_t>(y) * width + x] != 0; }
  int Count() const;
};

// A rectangle of pixels, x0 <= x < x1 and y0 <= y < y1.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};

// How much of a strongly coloured background shows in a pixel: the
// pixel's colour less its grey (the mean of R, G and B) projected on the
// background's, relative to the background's own: 1 for the background,
// 0 for grey, s for a share s of the background over grey (a little less
// over a colour leaning away from it, as skin does from green).
float BackgroundShare(const uint8_t *rgb, const std::array<uint8_t, 3> &background);

// Pixels whose BackgroundShare is at least `min_share`.
Mask BackgroundOf(const mqhost::Image &frame, const std::array<uint8_t, 3> &colour,
                  float min_share);

// The head with its holes filled: every pixel that the background cannot
// reach from the frame's border, stepping between 4-neighbours through
// background pixels only.
Mask FilledOutline(const Mask &background);

// The pixels of `mask` whose whole square of side 2 x radius + 1 is on
// (pixels past the frame's border count as off).
Mask Eroded(const Mask &mask, int radius);

// Background pixels inside the head: those enclosed by head pixels (that
// the border cannot reach) and those inside `outline`.
Mask Holes(const Mask &background, const Mask &outline);

// Sizes of the 8-connected pieces of the drawn head (the pixels that are
// not background), largest first.
std::vector<int> PieceSizes(const Mask &background);

// The smallest box holding every pixel of `mask` (an empty box when none).
Box BoundsOf(const Mask &mask);

// Pixels inside `box` where two frames of one size differ by more than
// `threshold` in R, G or B; `left` counts those of them left of `midline`.
struct Change {
  int pixels = 0;
  int left = 0;
};
Change Changed(const mqhost::Image &a, const mqhost::Image &b, const Box &box, int threshold,
               int midline);

}  // namespace masquer::testing

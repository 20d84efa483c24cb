/*
 * Turns RGBA frames over a flat background colour into 0/1 pixel masks and measures them.
 * BackgroundOf scores each pixel against the colour. FilledOutline, Holes and PieceSizes then
 * flood-fill that mask through the shared Flood helper. Eroded and BoundsOf reshape or bound any
 * mask. Changed compares two frames of one size inside a box.
 */
#include "frame_measures.h"

#include <algorithm>
#include <cstdlib>

namespace masquer::testing {
namespace {

using mqhost::Image;

Mask Blank(int width, int height) {
  return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
}

// Marks in `seen` every pixel reachable from `start` through pixels for which
// `inside` holds, stepping to the 4 or 8 neighbours; returns their count.
template <typename Inside>
int Flood(Mask &seen, int start, bool eight, Inside inside) {
  // The caller marks nothing before the call: `start` is counted and marked even if
  // `inside(start)` is false, so callers pick only pixels that pass. An explicit stack keeps large
  // regions off the call stack.
  const int w = seen.width, h = seen.height;
  std::vector<int> stack{start};
  seen.on[start] = 1;
  int count = 0;
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    ++count;
    const int x = at % w, y = at / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Skips the centre, and the four diagonals when `eight` is false.
        if ((dx == 0 && dy == 0) || (!eight && dx != 0 && dy != 0)) continue;
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int next = ny * w + nx;
        if (seen.on[next] || !inside(next)) continue;
        seen.on[next] = 1;
        stack.push_back(next);
      }
  }
  return count;
}

}  // namespace

// Counts only bytes equal to 1, which is what every mask built here holds.
int Mask::Count() const { return static_cast<int>(std::count(on.begin(), on.end(), 1)); }

float BackgroundShare(const uint8_t *rgb, const std::array<uint8_t, 3> &background) {
  const float grey = (rgb[0] + rgb[1] + rgb[2]) / 3.0f;
  const float bg_grey = (background[0] + background[1] + background[2]) / 3.0f;
  float dot = 0, norm = 0;
  for (int c = 0; c < 3; ++c) {
    dot += (rgb[c] - grey) * (background[c] - bg_grey);
    norm += (background[c] - bg_grey) * (background[c] - bg_grey);
  }
  return dot / norm;
}

Mask BackgroundOf(const Image &frame, const std::array<uint8_t, 3> &colour, float min_share) {
  Mask mask = Blank(frame.width, frame.height);
  for (size_t p = 0; p < mask.on.size(); ++p)
    mask.on[p] = BackgroundShare(&frame.rgba[p * 4], colour) >= min_share;
  return mask;
}

Mask FilledOutline(const Mask &background) {
  const int w = background.width, h = background.height;
  Mask outside = Blank(w, h);
  auto through = [&](int p) { return background.on[p] != 0; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int p = y * w + x;
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      // Each border background pixel not yet reached starts a new 4-connected flood, so background
      // regions touching the border in several places are filled once.
      if (border && background.on[p] && !outside.on[p]) Flood(outside, p, false, through);
    }
  // Inverting turns "reachable background" into the head plus enclosed holes. A frame that is all
  // background becomes all 0.
  for (uint8_t &v : outside.on) v = !v;
  return outside;
}

Mask Eroded(const Mask &mask, int radius) {
  // Rows first, then columns: a pixel stays on when its whole run is on.
  auto pass = [radius](const Mask &in, bool rows) {
    Mask out = Blank(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
      for (int x = 0; x < in.width; ++x) {
        bool all = true;
        for (int d = -radius; d <= radius && all; ++d) {
          const int sx = rows ? x + d : x, sy = rows ? y : y + d;
          all = sx >= 0 && sy >= 0 && sx < in.width && sy < in.height && in.At(sx, sy);
        }
        out.on[static_cast<size_t>(y) * in.width + x] = all;
      }
    return out;
  };
  // A square of side 2r+1 is a row run times a column run, so two 1-D passes give the square
  // erosion; radius 1 tests a 3 x 3 square.
  return pass(pass(mask, true), false);
}

Mask Holes(const Mask &background, const Mask &outline) {
  Mask holes = FilledOutline(background);
  for (size_t p = 0; p < background.on.size(); ++p)
    holes.on[p] = background.on[p] && (holes.on[p] || outline.on[p]);
  return holes;
}

std::vector<int> PieceSizes(const Mask &background) {
  Mask seen = Blank(background.width, background.height);
  auto head = [&](int p) { return background.on[p] == 0; };
  std::vector<int> sizes;
  for (int p = 0; p < static_cast<int>(seen.on.size()); ++p)
    if (head(p) && !seen.on[p]) sizes.push_back(Flood(seen, p, true, head));
  // Reverse iterators sort the sizes largest first.
  std::sort(sizes.rbegin(), sizes.rend());
  return sizes;
}

Box BoundsOf(const Mask &mask) {
  // The box starts inverted. A pixel at (3, 5) alone gives {3, 5, 4, 6}; with no pixel, x1 stays 0
  // and the result is Box{}.
  Box box{mask.width, mask.height, 0, 0};
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (mask.At(x, y))
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
               std::max(box.y1, y + 1)};
  return box.x1 > box.x0 ? box : Box{};
}

Change Changed(const Image &a, const Image &b, const Box &box, int threshold, int midline) {
  Change change;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      // Indexes both frames with `a.width`, so `box` must lie inside frames of equal size.
      const size_t p = (static_cast<size_t>(y) * a.width + x) * 4;
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs |= std::abs(a.rgba[p + c] - b.rgba[p + c]) > threshold;
      if (!differs) continue;
      ++change.pixels;
      change.left += x < midline;
    }
  return change;
}

}  // namespace masquer::testing

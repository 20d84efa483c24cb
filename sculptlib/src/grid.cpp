#include "grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric.h"

namespace sculpt {

bool PointUsable(TPointf p) {
  return std::fabs(p.x) <= kMaxPointCoordinate && std::fabs(p.y) <= kMaxPointCoordinate;
}

bool EyeLineExists(const std::vector<TPointf> &points) {
  if (points.size() < 2) return false;
  const double dx = double(points[1].x) - points[0].x, dy = double(points[1].y) - points[0].y;
  return dx * dx + dy * dy >= 1.0;
}

void TGrid::Rotate(int32_t cx, int32_t cy, int32_t w, int32_t h, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float fcx = static_cast<float>(cx), fcy = static_cast<float>(cy);
  const float maxX = static_cast<float>(w - 1), maxY = static_cast<float>(h - 1);
  for (TPointf &p : points) {
    const float dx = p.x - fcx, dy = p.y - fcy;
    float x = dx * c - dy * s + fcx;
    float y = dx * s + dy * c + fcy;
    if (x < 0) x = 0;
    if (x >= maxX) x = maxX;
    if (y < 0) y = 0;
    if (y >= maxY) y = maxY;
    p = TPointf{x, y};
  }
}

void TGrid::Scale(float s) {
  for (TPointf &p : points) p = TPointf{p.x * s, p.y * s};
}

void TGrid::Translate(float dx, float dy) {
  for (TPointf &p : points) p = TPointf{p.x + dx, p.y + dy};
}

namespace {

// Widens [lo, hi] by d = target - (hi - lo), half on each side; an odd d puts
// the extra pixel on the high side unless that side already touches the
// image's last pixel.
void Widen(int32_t &lo, int32_t &hi, int32_t d, int32_t size) {
  lo -= d / 2;
  hi += d / 2;
  if (d % 2 != 0) {
    if (hi >= size - 1)
      lo -= 1;
    else
      hi += 1;
  }
}

// Shifts [lo, hi] to start at 0, then to end at size - 1 when it runs past.
void MoveInside(int32_t &lo, int32_t &hi, int32_t size) {
  if (lo < 0) {
    hi -= lo;
    lo = 0;
  }
  if (hi >= size) {
    lo += size - 1 - hi;
    hi = size - 1;
  }
}

}  // namespace

FaceBox TGrid::GetFaceBox(int32_t w, int32_t h) const {
  // 1. Bounds of the points. The start values lie beyond any image, so
  // photos of any size work.
  int32_t x1 = std::numeric_limits<int32_t>::max(), y1 = x1, x2 = 0, y2 = 0;
  for (const TPointf &p : points) {
    if (static_cast<float>(x1) >= p.x) x1 = TruncToInt(p.x);
    if (static_cast<float>(y1) >= p.y) y1 = TruncToInt(p.y);
    if (static_cast<float>(x2) < p.x) x2 = TruncToInt(p.x);
    if (static_cast<float>(y2) < p.y) y2 = TruncToInt(p.y);
  }
  // 2. Clamp to the image.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, w);
  y2 = std::min(y2, h);
  // 3. Centre.
  const double bw = x2 - x1, bh = y2 - y1;
  const int32_t cx = TruncToInt(x1 + bw * 0.5), cy = TruncToInt(y1 + bh * 0.5);
  // 4. Margins.
  x1 = std::max(TruncToInt(cx - bw * 1.6 * 0.5), 0);
  y1 = std::max(TruncToInt(cy - bh * 1.39 * 0.5), 0);
  x2 = TruncToInt(cx + bw * 1.6 * 0.5);
  y2 = TruncToInt(cy + bh * 1.1 * 0.5);
  // 5. Keep the far corner inside.
  if (x2 >= w) x2 = w - 1;
  if (y2 >= h) y2 = h - 1;
  // 6-7. Square the width, then move the box inside horizontally.
  if (y2 - y1 > x2 - x1) Widen(x1, x2, (y2 - y1) - (x2 - x1), w);
  MoveInside(x1, x2, w);
  // 8-9. Square the height, then move the box inside vertically.
  if (y2 - y1 < x2 - x1) Widen(y1, y2, (x2 - x1) - (y2 - y1), h);
  MoveInside(y1, y2, h);
  // 10. A box wider than the image: centre the overhang.
  if (x1 < 0) {
    const int32_t k = x1 / 2;
    x1 -= k;
    x2 -= k;
  }
  return FaceBox{x1, y1, x2, y2};
}

}  // namespace sculpt

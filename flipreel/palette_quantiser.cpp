#include "palette_quantiser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace flipreel {
namespace {

// Cells 1..32 per axis hold colours; index 0 is the zero border that lets the
// summed-volume look-ups take an exclusive lower bound of 0.
constexpr int kSide = 33;
constexpr int kCells = kSide * kSide * kSide;

int CellIndex(int r, int g, int b) { return (r * kSide + g) * kSide + b; }

// Count, channel sums and sum of squares of a set of pixels.
struct Moment {
  int64_t w = 0, r = 0, g = 0, b = 0, q = 0;
  Moment &operator+=(const Moment &o) {
    w += o.w;
    r += o.r;
    g += o.g;
    b += o.b;
    q += o.q;
    return *this;
  }
  Moment &operator-=(const Moment &o) {
    w -= o.w;
    r -= o.r;
    g -= o.g;
    b -= o.b;
    q -= o.q;
    return *this;
  }
  friend Moment operator-(Moment a, const Moment &b) { return a -= b; }
  // sum of |mean|^2 x count: the part of the squared error a box removes
  double Explained() const {
    return w == 0 ? 0.0 : (double(r) * r + double(g) * g + double(b) * b) / double(w);
  }
  double SquaredError() const { return double(q) - Explained(); }
};

// A box of cells: lower bounds exclusive, upper bounds inclusive.
struct Box {
  std::array<int, 3> lo{0, 0, 0};
  std::array<int, 3> hi{kSide - 1, kSide - 1, kSide - 1};
};

class SummedMoments {
 public:
  explicit SummedMoments(const Bitmap &frame) : table_(kCells) {
    const size_t pixels = size_t(frame.width) * size_t(frame.height);
    const uint8_t *p = frame.rgb.data();
    for (size_t i = 0; i < pixels; ++i, p += 3) {
      Moment &m = table_[size_t(CellIndex((p[0] >> 3) + 1, (p[1] >> 3) + 1, (p[2] >> 3) + 1))];
      m.w += 1;
      m.r += p[0];
      m.g += p[1];
      m.b += p[2];
      m.q += int64_t(p[0]) * p[0] + int64_t(p[1]) * p[1] + int64_t(p[2]) * p[2];
    }
    // Prefix sums along each axis in turn make table_[c] the sum over the
    // box from the origin to c.
    const int step[3] = {kSide * kSide, kSide, 1};
    for (int axis = 0; axis < 3; ++axis)
      for (int r = 1; r < kSide; ++r)
        for (int g = 1; g < kSide; ++g)
          for (int b = 1; b < kSide; ++b) {
            const int at = CellIndex(r, g, b);
            table_[size_t(at)] += table_[size_t(at - step[axis])];
          }
  }

  Moment Of(const Box &x) const {
    auto at = [&](int r, int g, int b) -> const Moment & {
      return table_[size_t(CellIndex(r, g, b))];
    };
    Moment m = at(x.hi[0], x.hi[1], x.hi[2]);
    m -= at(x.hi[0], x.hi[1], x.lo[2]);
    m -= at(x.hi[0], x.lo[1], x.hi[2]);
    m += at(x.hi[0], x.lo[1], x.lo[2]);
    m -= at(x.lo[0], x.hi[1], x.hi[2]);
    m += at(x.lo[0], x.hi[1], x.lo[2]);
    m += at(x.lo[0], x.lo[1], x.hi[2]);
    m -= at(x.lo[0], x.lo[1], x.lo[2]);
    return m;
  }

 private:
  std::vector<Moment> table_;
};

// Cuts `box` in two where the two halves explain the most, keeping the
// first half in `box`; false when no cut leaves both halves with pixels.
bool CutBox(const SummedMoments &moments, Box &box, Box &second) {
  const Moment whole = moments.Of(box);
  double bestScore = -1.0;
  int bestAxis = -1, bestPlane = 0;
  for (int axis = 0; axis < 3; ++axis) {
    for (int plane = box.lo[axis] + 1; plane < box.hi[axis]; ++plane) {
      Box half = box;
      half.hi[axis] = plane;
      const Moment first = moments.Of(half);
      const Moment rest = whole - first;
      if (first.w == 0 || rest.w == 0) continue;
      const double score = first.Explained() + rest.Explained();
      if (score > bestScore) {
        bestScore = score;
        bestAxis = axis;
        bestPlane = plane;
      }
    }
  }
  if (bestAxis < 0) return false;
  second = box;
  second.lo[bestAxis] = bestPlane;
  box.hi[bestAxis] = bestPlane;
  return true;
}

uint32_t Key(const uint8_t *p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }

}  // namespace

std::vector<Rgb> DistinctColours(const Bitmap &frame, int maxColours) {
  std::unordered_set<uint32_t> seen;
  seen.reserve(size_t(maxColours) * 2);
  const size_t pixels = size_t(frame.width) * size_t(frame.height);
  const uint8_t *p = frame.rgb.data();
  for (size_t i = 0; i < pixels; ++i, p += 3) {
    seen.insert(Key(p));
    if (seen.size() > size_t(maxColours)) return {};
  }
  std::vector<uint32_t> keys(seen.begin(), seen.end());
  std::sort(keys.begin(), keys.end());
  std::vector<Rgb> colours;
  colours.reserve(keys.size());
  for (uint32_t k : keys) colours.push_back({uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k)});
  return colours;
}

std::vector<Rgb> QuantiseVariance(const Bitmap &frame, int maxColours) {
  const SummedMoments moments(frame);
  std::vector<Box> boxes{Box{}};
  std::vector<double> error{moments.Of(boxes[0]).SquaredError()};
  while (int(boxes.size()) < maxColours) {
    const size_t worst = size_t(std::max_element(error.begin(), error.end()) - error.begin());
    if (error[worst] <= 0.0) break;
    Box second;
    if (!CutBox(moments, boxes[worst], second)) {
      error[worst] = 0.0;  // a single cell: nothing left to cut
      continue;
    }
    boxes.push_back(second);
    error[worst] = moments.Of(boxes[worst]).SquaredError();
    error.push_back(moments.Of(second).SquaredError());
  }
  std::vector<Rgb> palette;
  palette.reserve(boxes.size());
  for (const Box &box : boxes) {
    const Moment m = moments.Of(box);
    if (m.w == 0) continue;
    auto mean = [&](int64_t sum) { return uint8_t((sum * 2 + m.w) / (m.w * 2)); };
    palette.push_back({mean(m.r), mean(m.g), mean(m.b)});
  }
  return palette;
}

std::vector<Rgb> ChoosePalette(const Bitmap &frame, int maxColours) {
  std::vector<Rgb> palette = DistinctColours(frame, maxColours);
  if (palette.empty() && !frame.rgb.empty()) palette = QuantiseVariance(frame, maxColours);
  if (palette.empty()) palette.push_back({0, 0, 0});
  return palette;
}

}  // namespace flipreel

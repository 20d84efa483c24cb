// Resize, planned then run, one axis after the other.
//
// Pixel centres: source pixel j covers [j, j + 1) and has its centre at
// j + 0.5; output pixel i of an axis scaled from n to m pixels covers
// [i n/m, (i + 1) n/m) of the source.
// - Shrinking axis (m < n): area averaging; each source pixel weighs by the
//   length of its overlap with the output pixel, divided by n/m.
// - Growing or equal axis (m >= n): bilinear between the two source centres
//   around (i + 0.5) n/m - 0.5, clamped to the first and last centre, so an
//   equal size copies the pixels unchanged.
// Weights of an output pixel sum to one. The horizontal pass keeps doubles;
// the vertical pass rounds to bytes, halves up.
#include <algorithm>
#include <cmath>

#include "geometry.h"

namespace vsk {
namespace {

// Per output pixel of one axis: the first source pixel and `taps` weights.
struct AxisPlan {
  int32_t taps = 0;
  std::vector<int32_t> first;
  std::vector<double> weights;  // taps per output pixel, zero-padded

  const double *WeightsOf(int32_t i) const { return weights.data() + static_cast<size_t>(i) * taps; }
};

AxisPlan PlanShrink(int32_t n, int32_t m) {
  AxisPlan plan;
  const double scale = static_cast<double>(n) / m;
  plan.taps = static_cast<int32_t>(std::ceil(scale)) + 1;
  plan.first.resize(m);
  plan.weights.assign(static_cast<size_t>(m) * plan.taps, 0.0);
  for (int32_t i = 0; i < m; ++i) {
    const double lo = static_cast<double>(i) * n / m;
    const double hi = static_cast<double>(i + 1) * n / m;
    const int32_t j0 = static_cast<int32_t>(std::floor(lo));
    const int32_t j1 = std::min<int32_t>(static_cast<int32_t>(std::ceil(hi)), n);
    plan.first[i] = j0;
    double *w = plan.weights.data() + static_cast<size_t>(i) * plan.taps;
    for (int32_t j = j0; j < j1 && j - j0 < plan.taps; ++j)
      w[j - j0] = (std::min<double>(hi, j + 1) - std::max<double>(lo, j)) / scale;
  }
  return plan;
}

AxisPlan PlanGrow(int32_t n, int32_t m) {
  AxisPlan plan;
  plan.taps = 2;
  plan.first.resize(m);
  plan.weights.assign(static_cast<size_t>(m) * 2, 0.0);
  for (int32_t i = 0; i < m; ++i) {
    const double x = std::clamp((i + 0.5) * n / m - 0.5, 0.0, static_cast<double>(n - 1));
    const int32_t j0 = std::min<int32_t>(static_cast<int32_t>(x), n - 1);
    const double f = x - j0;
    plan.first[i] = j0;
    // The second tap stays inside the axis: at the last pixel f is 0.
    plan.weights[2 * i] = 1.0 - f;
    plan.weights[2 * i + 1] = j0 + 1 < n ? f : 0.0;
  }
  return plan;
}

AxisPlan PlanAxis(int32_t n, int32_t m) { return m < n ? PlanShrink(n, m) : PlanGrow(n, m); }

// Taps that would read past the axis carry weight 0; they are skipped.
int32_t TapCount(const AxisPlan &plan, int32_t i, int32_t n) {
  return std::min(plan.taps, n - plan.first[i]);
}

}  // namespace

Image Resize(const Image &src, int32_t width, int32_t height) {
  const AxisPlan px = PlanAxis(src.width, width);
  const AxisPlan py = PlanAxis(src.height, height);
  const int32_t bpp = BytesPerPixel(src.mode);

  // 1. Horizontal: every source row to `width` pixels.
  std::vector<double> rows(static_cast<size_t>(width) * src.height * bpp);
  for (int32_t y = 0; y < src.height; ++y) {
    const uint8_t *in = src.pixels.data() + static_cast<size_t>(y) * src.width * bpp;
    double *out = rows.data() + static_cast<size_t>(y) * width * bpp;
    for (int32_t x = 0; x < width; ++x) {
      const double *w = px.WeightsOf(x);
      const uint8_t *tap = in + static_cast<size_t>(px.first[x]) * bpp;
      for (int32_t k = 0, taps = TapCount(px, x, src.width); k < taps; ++k, tap += bpp)
        for (int32_t c = 0; c < bpp; ++c) out[x * bpp + c] += w[k] * tap[c];
    }
  }

  // 2. Vertical: the rows to `height` rows, rounded to bytes.
  Image result = MakeImage(width, height, src.mode);
  const size_t rowValues = static_cast<size_t>(width) * bpp;
  std::vector<double> acc(rowValues);
  for (int32_t y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0);
    const double *w = py.WeightsOf(y);
    for (int32_t k = 0, taps = TapCount(py, y, src.height); k < taps; ++k) {
      const double *row = rows.data() + static_cast<size_t>(py.first[y] + k) * rowValues;
      for (size_t v = 0; v < rowValues; ++v) acc[v] += w[k] * row[v];
    }
    uint8_t *out = result.pixels.data() + y * rowValues;
    for (size_t v = 0; v < rowValues; ++v) out[v] = ToByte(acc[v]);
  }
  return result;
}

}  // namespace vsk

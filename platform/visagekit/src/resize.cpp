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
// the vertical pass rounds to bytes, halves up. Each sum starts from zero
// and adds its taps in order. The passes run row by row: a source row is
// filtered once, into a ring that holds the rows the next output rows read,
// so the work stays in cache; the wider forms of both loops are chosen at
// run time and add in the same order.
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

// The horizontal pass of one source row: `width` output pixels of `bpp`
// channels, each the sum of its taps from zero in tap order.
template <int32_t bpp>
[[gnu::always_inline]] inline void ResizeRowOf(const uint8_t *in, int32_t srcWidth, const AxisPlan &px,
                                               int32_t width, double *out) {
  for (int32_t x = 0; x < width; ++x) {
    const double *w = px.WeightsOf(x);
    const uint8_t *tap = in + static_cast<size_t>(px.first[x]) * bpp;
    double sum[bpp] = {};
    for (int32_t k = 0, taps = TapCount(px, x, srcWidth); k < taps; ++k, tap += bpp)
      for (int32_t c = 0; c < bpp; ++c) sum[c] += w[k] * tap[c];
    for (int32_t c = 0; c < bpp; ++c) out[x * bpp + c] = sum[c];
  }
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void ResizeRow(
    const uint8_t *in, int32_t srcWidth, int32_t bpp, const AxisPlan &px, int32_t width, double *out) {
  if (bpp == 1) ResizeRowOf<1>(in, srcWidth, px, width, out);
  else if (bpp == 3) ResizeRowOf<3>(in, srcWidth, px, width, out);
  else ResizeRowOf<4>(in, srcWidth, px, width, out);
}

// The vertical pass of one output row: the rows' values weighed in tap
// order from zero, then rounded to bytes. Two or three taps (every growing
// axis, and shrinking by up to two) run in one pass; more go through `sum`.
template <int32_t taps>
[[gnu::always_inline]] inline void BlendRowsOf(const double *const *rows, const double *w, size_t values,
                                               uint8_t *__restrict out) {
  const double *__restrict row[taps];
  double weight[taps];
  for (int32_t k = 0; k < taps; ++k) row[k] = rows[k], weight[k] = w[k];
  // In blocks, the rounded values first as 32-bit integers: both loops then
  // vectorise to whole-register conversions and narrowing.
  constexpr size_t kBlock = 64;
  int32_t rounded[kBlock];
  for (size_t v0 = 0; v0 < values; v0 += kBlock) {
    const size_t n = std::min(kBlock, values - v0);
    for (size_t i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int32_t k = 0; k < taps; ++k) sum += weight[k] * row[k][v0 + i];
      rounded[i] = ToByte(sum);
    }
    for (size_t i = 0; i < n; ++i) out[v0 + i] = static_cast<uint8_t>(rounded[i]);
  }
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void BlendRows(
    const double *const *rows, const double *w, int32_t taps, size_t values, double *sum, uint8_t *out) {
  if (taps == 2) return BlendRowsOf<2>(rows, w, values, out);
  if (taps == 3) return BlendRowsOf<3>(rows, w, values, out);
  for (size_t v = 0; v < values; ++v) sum[v] = 0.0 + w[0] * rows[0][v];
  for (int32_t k = 1; k < taps; ++k)
    for (size_t v = 0; v < values; ++v) sum[v] += w[k] * rows[k][v];
  for (size_t v = 0; v < values; ++v) out[v] = ToByte(sum[v]);
}

// Keeps the horizontal results of the last `slots` source rows: source row j
// lives in slot j mod slots. The rows an output row reads are consecutive
// and at most `slots` many, and their first never moves back, so each
// source row is filtered once.
class RowRing {
 public:
  RowRing(const Image &src, const AxisPlan &px, int32_t width, int32_t slots)
      : src_(src), px_(px), width_(width), values_(static_cast<size_t>(width) * BytesPerPixel(src.mode)),
        held_(slots, -1), rows_(values_ * slots) {}

  const double *Row(int32_t j) {
    const size_t slot = static_cast<size_t>(j) % held_.size();
    double *row = rows_.data() + slot * values_;
    if (held_[slot] != j) {
      const int32_t bpp = BytesPerPixel(src_.mode);
      const uint8_t *in = src_.pixels.data() + static_cast<size_t>(j) * src_.width * bpp;
      ResizeRow(in, src_.width, bpp, px_, width_, row);
      held_[slot] = j;
    }
    return row;
  }

  size_t Values() const { return values_; }

 private:
  const Image &src_;
  const AxisPlan &px_;
  int32_t width_;
  size_t values_;
  std::vector<int32_t> held_;
  std::vector<double> rows_;
};

}  // namespace

Image Resize(const Image &src, int32_t width, int32_t height) {
  const AxisPlan px = PlanAxis(src.width, width);
  const AxisPlan py = PlanAxis(src.height, height);
  RowRing ring(src, px, width, py.taps);
  std::vector<const double *> rows(py.taps);
  std::vector<double> sum(ring.Values());
  Image result = MakeImage(width, height, src.mode);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t taps = TapCount(py, y, src.height);
    for (int32_t k = 0; k < taps; ++k) rows[k] = ring.Row(py.first[y] + k);
    BlendRows(rows.data(), py.WeightsOf(y), taps, ring.Values(), sum.data(),
              result.pixels.data() + static_cast<size_t>(y) * ring.Values());
  }
  return result;
}

}  // namespace vsk

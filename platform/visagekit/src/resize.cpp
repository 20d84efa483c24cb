// Resize: the axis plans (resize_plan.h) run one axis after the other.
// The horizontal pass keeps doubles; the vertical pass rounds to bytes,
// halves up, clamped to 0..255 (the cubic filters overshoot near edges).
// Each sum starts from its first tap's product and adds the others in tap
// order. The passes run row by row: a source row is filtered once, into a
// ring that holds the rows the next output rows read, so the work stays in
// cache; the wider forms of both loops are chosen at run time and add in
// the same order. Large pictures are cut into bands of output rows, one per
// thread, each with its own ring: every output row is computed the same way
// whatever the band, so the bytes do not depend on the number of threads.
#include <omp.h>

#include <algorithm>

#include "geometry.h"

namespace vsk {
namespace {

// The horizontal pass of one source row: `width` output pixels of `bpp`
// channels, each the sum of its taps in tap order. `taps` > 0 fixes the
// count (every output pixel has them all inside the row), so the loop
// unrolls; 0 takes each pixel's own count.
template <int32_t bpp, int32_t taps>
[[gnu::always_inline]] inline void ResizeRowOf(const uint8_t *in, int32_t srcWidth,
                                               const AxisPlan &px, int32_t width, double *out) {
  for (int32_t x = 0; x < width; ++x) {
    const double *w = px.WeightsOf(x);
    const uint8_t *tap = in + static_cast<size_t>(px.first[x]) * bpp;
    const int32_t count = taps > 0 ? taps : TapCount(px, x, srcWidth);
    double sum[bpp];
    for (int32_t c = 0; c < bpp; ++c) sum[c] = w[0] * tap[c];
    for (int32_t k = 1; k < count; ++k)
      for (int32_t c = 0; c < bpp; ++c) sum[c] += w[k] * tap[k * bpp + c];
    for (int32_t c = 0; c < bpp; ++c) out[x * bpp + c] = sum[c];
  }
}

template <int32_t bpp>
[[gnu::always_inline]] inline void ResizeRowIn(const uint8_t *in, int32_t srcWidth,
                                               const AxisPlan &px, int32_t width, bool full,
                                               double *out) {
  switch (full ? px.taps : 0) {
    case 1:
      return ResizeRowOf<bpp, 1>(in, srcWidth, px, width, out);
    case 2:
      return ResizeRowOf<bpp, 2>(in, srcWidth, px, width, out);
    case 3:
      return ResizeRowOf<bpp, 3>(in, srcWidth, px, width, out);
    case 4:
      return ResizeRowOf<bpp, 4>(in, srcWidth, px, width, out);
    case 5:
      return ResizeRowOf<bpp, 5>(in, srcWidth, px, width, out);
    case 6:
      return ResizeRowOf<bpp, 6>(in, srcWidth, px, width, out);
    case 7:
      return ResizeRowOf<bpp, 7>(in, srcWidth, px, width, out);
    case 8:
      return ResizeRowOf<bpp, 8>(in, srcWidth, px, width, out);
  }
  ResizeRowOf<bpp, 0>(in, srcWidth, px, width, out);
}

// `full`: every output pixel's taps lie inside the row.
__attribute__((target_clones("avx512f", "avx2", "default"))) void ResizeRow(
    const uint8_t *in, int32_t srcWidth, int32_t bpp, const AxisPlan &px, int32_t width, bool full,
    double *out) {
  if (bpp == 1)
    ResizeRowIn<1>(in, srcWidth, px, width, full, out);
  else if (bpp == 3)
    ResizeRowIn<3>(in, srcWidth, px, width, full, out);
  else
    ResizeRowIn<4>(in, srcWidth, px, width, full, out);
}

// The vertical pass of one output row: the rows' values weighed in tap
// order, then rounded to bytes. Up to eight taps run in one pass; more go
// through `sum`.
template <int32_t taps>
[[gnu::always_inline]] inline void BlendRowsOf(const double *const *rows, const double *w,
                                               size_t values, uint8_t *__restrict out) {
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
      double sum = weight[0] * row[0][v0 + i];
      for (int32_t k = 1; k < taps; ++k) sum += weight[k] * row[k][v0 + i];
      rounded[i] = ToByte(sum);
    }
    for (size_t i = 0; i < n; ++i) out[v0 + i] = static_cast<uint8_t>(rounded[i]);
  }
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void BlendRows(
    const double *const *rows, const double *w, int32_t taps, size_t values, double *sum,
    uint8_t *out) {
  switch (taps) {
    case 1:
      return BlendRowsOf<1>(rows, w, values, out);
    case 2:
      return BlendRowsOf<2>(rows, w, values, out);
    case 3:
      return BlendRowsOf<3>(rows, w, values, out);
    case 4:
      return BlendRowsOf<4>(rows, w, values, out);
    case 5:
      return BlendRowsOf<5>(rows, w, values, out);
    case 6:
      return BlendRowsOf<6>(rows, w, values, out);
    case 7:
      return BlendRowsOf<7>(rows, w, values, out);
    case 8:
      return BlendRowsOf<8>(rows, w, values, out);
  }
  for (size_t v = 0; v < values; ++v) sum[v] = w[0] * rows[0][v];
  for (int32_t k = 1; k < taps; ++k)
    for (size_t v = 0; v < values; ++v) sum[v] += w[k] * rows[k][v];
  for (size_t v = 0; v < values; ++v) out[v] = ToByte(sum[v]);
}

// Keeps the horizontal results of the last `slots` source rows: source row j
// lives in slot j mod slots. The rows an output row reads are consecutive
// and at most `slots` many, and their first never moves back, so each
// source row is filtered once in a band.
class RowRing {
 public:
  RowRing(const Image &src, const AxisPlan &px, int32_t width, int32_t slots)
      : src_(&src),
        px_(&px),
        width_(width),
        values_(static_cast<size_t>(width) * BytesPerPixel(src.mode)),
        full_(px.first.back() + px.taps <= src.width),
        held_(slots, -1),
        rows_(values_ * slots),
        sum_(values_),
        at_(slots) {}

  // The horizontal results of source rows first .. first + taps - 1.
  const double *const *Rows(int32_t first, int32_t taps) {
    for (int32_t k = 0; k < taps; ++k) at_[k] = Row(first + k);
    return at_.data();
  }

  const double *Row(int32_t j) {
    const size_t slot = static_cast<size_t>(j) % held_.size();
    double *row = rows_.data() + slot * values_;
    if (held_[slot] != j) {
      const int32_t bpp = BytesPerPixel(src_->mode);
      const uint8_t *in = src_->pixels.data() + static_cast<size_t>(j) * src_->width * bpp;
      ResizeRow(in, src_->width, bpp, *px_, width_, full_, row);
      held_[slot] = j;
    }
    return row;
  }

  size_t Values() const { return values_; }
  double *Sum() { return sum_.data(); }

 private:
  const Image *src_;
  const AxisPlan *px_;
  int32_t width_;
  size_t values_;
  bool
      full_;  // the first source pixel never decreases, so the last output pixel's taps end furthest
  std::vector<int32_t> held_;
  std::vector<double> rows_;
  std::vector<double> sum_;  // the vertical pass's sums beyond eight taps
  std::vector<const double *> at_;
};

// Output rows [y0, y1) through `ring`.
void ResizeBand(const Image &src, const AxisPlan &py, RowRing &ring, int32_t y0, int32_t y1,
                uint8_t *out) {
  for (int32_t y = y0; y < y1; ++y) {
    const int32_t taps = TapCount(py, y, src.height);
    BlendRows(ring.Rows(py.first[y], taps), py.WeightsOf(y), taps, ring.Values(), ring.Sum(),
              out + static_cast<size_t>(y) * ring.Values());
  }
}

// Pictures below this many output values are not worth a team of threads.
constexpr int64_t kValuesPerThread = 1 << 16;

}  // namespace

Image Resize(const Image &src, int32_t width, int32_t height, const ResizeFilters &filters) {
  const AxisPlan px = PlanAxis(src.width, width, filters);
  const AxisPlan py = PlanAxis(src.height, height, filters);
  Image result = MakeImage(width, height, src.mode);
  const int64_t values = static_cast<int64_t>(width) * height * BytesPerPixel(src.mode);
  const int64_t threads = omp_in_parallel() ? 1 : omp_get_max_threads();
  const int32_t bands = static_cast<int32_t>(
      std::clamp<int64_t>(values / kValuesPerThread, 1, std::min<int64_t>(threads, height)));
  // Every ring is made before the threads start, so an allocation failure
  // is thrown here, outside the parallel region.
  std::vector<RowRing> rings;
  rings.reserve(bands);
  for (int32_t b = 0; b < bands; ++b) rings.emplace_back(src, px, width, py.taps);
#pragma omp parallel for num_threads(bands) schedule(static, 1) if (bands > 1)
  for (int32_t b = 0; b < bands; ++b) {
    const int32_t y0 = static_cast<int32_t>(int64_t{height} * b / bands);
    const int32_t y1 = static_cast<int32_t>(int64_t{height} * (b + 1) / bands);
    ResizeBand(src, py, rings[b], y0, y1, result.pixels.data());
  }
  return result;
}

}  // namespace vsk

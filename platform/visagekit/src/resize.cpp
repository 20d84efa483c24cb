// Resize: the axis plans (resize_plan.h) run one axis after the other.
// The horizontal pass keeps doubles; the vertical pass rounds to bytes,
// halves up, clamped to 0..255 (the cubic filters overshoot near edges).
// Four-byte pixels are weighed by alpha (alpha_weighing.h): their rows hold
// five sums a pixel, turned back into four bytes as the vertical pass
// rounds. Each sum starts from its first tap's product and adds the others
// in tap order. The passes run row by row: a source row is filtered once,
// into a ring that holds the rows the next output rows read, so the work
// stays in cache. Both passes are built for each form (resample_forms.h)
// from one text, so every form adds in the same order. Large pictures are cut into bands of output rows, one per
// thread, each with its own ring: every output row is computed the same way
// whatever the band, so the bytes do not depend on the number of threads.
#include <omp.h>

#include <algorithm>

#include "alpha_weighing.h"
#include "geometry.h"
#include "resample_forms.h"

namespace vsk {
namespace {

// The horizontal pass of one source row: `width` output pixels of
// kSums<bpp> sums, each the sum of its taps in tap order. `taps` > 0 fixes
// the count (every output pixel has them all inside the row), so the loop
// unrolls; 0 takes each pixel's own count.
template <int32_t bpp, int32_t taps>
[[gnu::always_inline]] inline void ResizeRowOf(const uint8_t *in, int32_t srcWidth,
                                               const AxisPlan &px, int32_t width, double *out) {
  constexpr int32_t sums = kSums<bpp>;
  for (int32_t x = 0; x < width; ++x) {
    const double *w = px.WeightsOf(x);
    const uint8_t *tap = in + static_cast<size_t>(px.first[x]) * bpp;
    const int32_t count = taps > 0 ? taps : TapCount(px, x, srcWidth);
    double sum[sums];
    for (int32_t s = 0; s < sums; ++s) sum[s] = w[0] * TapValue<bpp>(tap, s);
    for (int32_t k = 1; k < count; ++k)
      for (int32_t s = 0; s < sums; ++s) sum[s] += w[k] * TapValue<bpp>(tap + k * bpp, s);
    for (int32_t s = 0; s < sums; ++s) out[x * sums + s] = sum[s];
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
[[gnu::always_inline]] inline void ResizeRowAny(const uint8_t *in, int32_t srcWidth, int32_t bpp,
                                                const AxisPlan &px, int32_t width, bool full,
                                                double *out) {
  if (bpp == 1)
    ResizeRowIn<1>(in, srcWidth, px, width, full, out);
  else if (bpp == 3)
    ResizeRowIn<3>(in, srcWidth, px, width, full, out);
  else
    ResizeRowIn<4>(in, srcWidth, px, width, full, out);
}

// Four-byte pixels' sums to bytes: each pixel's five sums (colour by
// alpha, alpha, the opaque footprint's alpha) to straight colour and alpha.
[[gnu::always_inline]] inline void RoundWeighed(const double *sum, size_t pixels,
                                                uint8_t *__restrict out) {
  for (size_t p = 0; p < pixels; ++p, sum += kSums<4>, out += 4) RoundSums<4>(sum, out);
}

// The vertical pass of one output row: the rows' values weighed in tap
// order, then rounded to bytes (`weighed`: the rows hold four-byte pixels'
// sums). Up to eight taps run in one pass; more go through `sum`.
template <int32_t taps, bool weighed>
[[gnu::always_inline]] inline void BlendRowsOf(const double *const *rows, const double *w,
                                               size_t values, uint8_t *__restrict out) {
  const double *__restrict row[taps];
  double weight[taps];
  for (int32_t k = 0; k < taps; ++k) row[k] = rows[k], weight[k] = w[k];
  // In blocks of whole pixels, the rounded values first as 32-bit integers:
  // both loops then vectorise to whole-register conversions and narrowing.
  constexpr size_t kBlock = weighed ? 16 * kSums<4> : 64;
  int32_t rounded[kBlock];
  double sums[kBlock];
  for (size_t v0 = 0; v0 < values; v0 += kBlock) {
    const size_t n = std::min(kBlock, values - v0);
    for (size_t i = 0; i < n; ++i) {
      double sum = weight[0] * row[0][v0 + i];
      for (int32_t k = 1; k < taps; ++k) sum += weight[k] * row[k][v0 + i];
      if constexpr (weighed)
        sums[i] = sum;
      else
        rounded[i] = ToByte(sum);
    }
    if constexpr (weighed)
      RoundWeighed(sums, n / kSums<4>, out + v0 / kSums<4> * 4);
    else
      for (size_t i = 0; i < n; ++i) out[v0 + i] = static_cast<uint8_t>(rounded[i]);
  }
}

template <bool weighed>
[[gnu::always_inline]] inline void BlendRowsIn(const double *const *rows, const double *w,
                                               int32_t taps, size_t values, double *sum,
                                               uint8_t *out) {
  switch (taps) {
    case 1:
      return BlendRowsOf<1, weighed>(rows, w, values, out);
    case 2:
      return BlendRowsOf<2, weighed>(rows, w, values, out);
    case 3:
      return BlendRowsOf<3, weighed>(rows, w, values, out);
    case 4:
      return BlendRowsOf<4, weighed>(rows, w, values, out);
    case 5:
      return BlendRowsOf<5, weighed>(rows, w, values, out);
    case 6:
      return BlendRowsOf<6, weighed>(rows, w, values, out);
    case 7:
      return BlendRowsOf<7, weighed>(rows, w, values, out);
    case 8:
      return BlendRowsOf<8, weighed>(rows, w, values, out);
  }
  for (size_t v = 0; v < values; ++v) sum[v] = w[0] * rows[0][v];
  for (int32_t k = 1; k < taps; ++k)
    for (size_t v = 0; v < values; ++v) sum[v] += w[k] * rows[k][v];
  if constexpr (weighed)
    RoundWeighed(sum, values / kSums<4>, out);
  else
    for (size_t v = 0; v < values; ++v) out[v] = ToByte(sum[v]);
}

[[gnu::always_inline]] inline void BlendRowsAny(const double *const *rows, const double *w,
                                                int32_t taps, size_t values, bool weighed,
                                                double *sum, uint8_t *out) {
  if (weighed)
    BlendRowsIn<true>(rows, w, taps, values, sum, out);
  else
    BlendRowsIn<false>(rows, w, taps, values, sum, out);
}

// The two passes of a form, built for its instructions.
struct Kernels {
  void (*row)(const uint8_t *in, int32_t srcWidth, int32_t bpp, const AxisPlan &px, int32_t width,
              bool full, double *out);
  void (*blend)(const double *const *rows, const double *w, int32_t taps, size_t values,
                bool weighed, double *sum, uint8_t *out);
};

void ResizeRowPlain(const uint8_t *in, int32_t srcWidth, int32_t bpp, const AxisPlan &px,
                    int32_t width, bool full, double *out) {
  ResizeRowAny(in, srcWidth, bpp, px, width, full, out);
}
__attribute__((target("avx2"))) void ResizeRowAvx2(const uint8_t *in, int32_t srcWidth, int32_t bpp,
                                                   const AxisPlan &px, int32_t width, bool full,
                                                   double *out) {
  ResizeRowAny(in, srcWidth, bpp, px, width, full, out);
}
__attribute__((target("avx512f"))) void ResizeRowAvx512(const uint8_t *in, int32_t srcWidth,
                                                        int32_t bpp, const AxisPlan &px,
                                                        int32_t width, bool full, double *out) {
  ResizeRowAny(in, srcWidth, bpp, px, width, full, out);
}

void BlendRowsPlain(const double *const *rows, const double *w, int32_t taps, size_t values,
                    bool weighed, double *sum, uint8_t *out) {
  BlendRowsAny(rows, w, taps, values, weighed, sum, out);
}
__attribute__((target("avx2"))) void BlendRowsAvx2(const double *const *rows, const double *w,
                                                   int32_t taps, size_t values, bool weighed,
                                                   double *sum, uint8_t *out) {
  BlendRowsAny(rows, w, taps, values, weighed, sum, out);
}
__attribute__((target("avx512f"))) void BlendRowsAvx512(const double *const *rows, const double *w,
                                                        int32_t taps, size_t values, bool weighed,
                                                        double *sum, uint8_t *out) {
  BlendRowsAny(rows, w, taps, values, weighed, sum, out);
}

Kernels KernelsOf(Form form) {
  if (form == Form::kAvx512) return {ResizeRowAvx512, BlendRowsAvx512};
  if (form == Form::kAvx2) return {ResizeRowAvx2, BlendRowsAvx2};
  return {ResizeRowPlain, BlendRowsPlain};
}

// Keeps the horizontal results of the last `slots` source rows: source row j
// lives in slot j mod slots. The rows an output row reads are consecutive
// and at most `slots` many, and their first never moves back, so each
// source row is filtered once in a band.
class RowRing {
 public:
  RowRing(const Image &src, const AxisPlan &px, int32_t width, int32_t slots,
          const Kernels &kernels)
      : src_(&src),
        kernels_(kernels),
        px_(&px),
        width_(width),
        values_(static_cast<size_t>(width) * SumsPerPixel(src.mode)),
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
      kernels_.row(in, src_->width, bpp, *px_, width_, full_, row);
      held_[slot] = j;
    }
    return row;
  }

  size_t Values() const { return values_; }
  double *Sum() { return sum_.data(); }
  const Kernels &Passes() const { return kernels_; }

 private:
  const Image *src_;
  Kernels kernels_;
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
  const bool weighed = src.mode == VSK_MODE_RGBA32;
  const size_t rowBytes = ring.Values() / SumsPerPixel(src.mode) * BytesPerPixel(src.mode);
  for (int32_t y = y0; y < y1; ++y) {
    const int32_t taps = TapCount(py, y, src.height);
    ring.Passes().blend(ring.Rows(py.first[y], taps), py.WeightsOf(y), taps, ring.Values(), weighed,
                        ring.Sum(), out + static_cast<size_t>(y) * rowBytes);
  }
}

// Pictures below this many output values are not worth a team of threads.
constexpr int64_t kValuesPerThread = 1 << 16;

}  // namespace

Image ResizeWith(Form form, const Image &src, int32_t width, int32_t height,
                 const ResizeFilters &filters) {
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
  for (int32_t b = 0; b < bands; ++b) rings.emplace_back(src, px, width, py.taps, KernelsOf(form));
#pragma omp parallel for num_threads(bands) schedule(static, 1) if (bands > 1)
  for (int32_t b = 0; b < bands; ++b) {
    const int32_t y0 = static_cast<int32_t>(int64_t{height} * b / bands);
    const int32_t y1 = static_cast<int32_t>(int64_t{height} * (b + 1) / bands);
    ResizeBand(src, py, rings[b], y0, y1, result.pixels.data());
  }
  return result;
}

Image Resize(const Image &src, int32_t width, int32_t height, const ResizeFilters &filters) {
  return ResizeWith(ProcessorForm(), src, width, height, filters);
}

}  // namespace vsk

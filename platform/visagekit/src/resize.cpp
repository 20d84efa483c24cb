// Resize: the axis plans (resize_plan.h) run one axis after the other.
// The horizontal pass keeps doubles; the vertical pass rounds to bytes,
// halves up, clamped to 0..255 (the cubic filters overshoot near edges).
// Four-byte pixels are weighed by alpha (alpha_weighing.h): their rows hold
// planes of colour by alpha and of alpha, turned back into four bytes with
// the opaque footprint's alpha as the vertical pass rounds. Each sum starts from its first tap's product and adds the others
// in tap order. The passes run row by row: a source row is filtered once,
// into a ring that holds the rows the next output rows read, so the work
// stays in cache. Both passes are built for each form (resample_forms.h)
// from one text, so every form adds in the same order. Large pictures are cut into bands of output rows, one per
// thread, each with its own ring: every output row is computed the same way
// whatever the band, so the bytes do not depend on the number of threads.
#include <omp.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "alpha_weighing.h"
#include "geometry.h"
#include "resample_forms.h"

namespace vsk {
namespace {

// The horizontal pass of one source row: `width` output pixels, each value
// the sum of its taps in tap order. Four-byte pixels come weighed by alpha
// (Premultiply). Values are written pixel by pixel.
// `taps` > 0 fixes the count (every output pixel has them all inside the
// row), so the loop unrolls; 0 takes each pixel's own count.
template <int32_t bpp, int32_t taps, class T>
[[gnu::always_inline]] inline void ResizeRowOf(const T *in, int32_t srcWidth, const AxisPlan &px,
                                               int32_t width, double *out) {
  for (int32_t x = 0; x < width; ++x) {
    const double *w = px.WeightsOf(x);
    const T *tap = in + static_cast<size_t>(px.first[x]) * bpp;
    const int32_t count = taps > 0 ? taps : TapCount(px, x, srcWidth);
    double sum[bpp];
    for (int32_t c = 0; c < bpp; ++c) sum[c] = w[0] * tap[c];
    for (int32_t k = 1; k < count; ++k)
      for (int32_t c = 0; c < bpp; ++c) sum[c] += w[k] * tap[k * bpp + c];
    for (int32_t c = 0; c < bpp; ++c) out[x * bpp + c] = sum[c];
  }
}

template <int32_t bpp, class T>
[[gnu::always_inline]] inline void ResizeRowIn(const T *in, int32_t srcWidth, const AxisPlan &px,
                                               int32_t width, bool full, double *out) {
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

// A row of `count` four-byte pixels weighed by alpha, as TapValue gives
// them: colour times opacity, then alpha.
[[gnu::always_inline]] inline void Premultiply(const uint8_t *__restrict in, int32_t count,
                                               double *__restrict out) {
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t c = 0; c < 3; ++c)
      out[4 * i + c] = ByOpacity<double>(in[4 * i + c], in[4 * i + 3]);
    out[4 * i + 3] = in[4 * i + 3];
  }
}

// `full`: every output pixel's taps lie inside the row; `premultiplied`
// holds a row of four-byte pixels weighed by alpha.
[[gnu::always_inline]] inline void ResizeRowAny(const uint8_t *in, int32_t srcWidth, int32_t bpp,
                                                const AxisPlan &px, int32_t width, bool full,
                                                double *premultiplied, double *out) {
  if (bpp == 1) return ResizeRowIn<1>(in, srcWidth, px, width, full, out);
  if (bpp == 3) return ResizeRowIn<3>(in, srcWidth, px, width, full, out);
  Premultiply(in, srcWidth, premultiplied);
  ResizeRowIn<4>(static_cast<const double *>(premultiplied), srcWidth, px, width, full, out);
}

// The weighed values of one vertical pass: `taps` rows of the horizontal
// pass and their weights; for four-byte pixels also the opaque footprint's
// alpha of every output column (the alpha plane of an opaque row), which is
// the same in every row and is weighed like the rows.
struct Column {
  const double *const *rows;
  const double *w;
  int32_t taps;
  const double *opaque;  // null for grey and three-byte pixels
};

// `n` four-byte pixels from their sums (colour by alpha and alpha, pixel by
// pixel) and the opaque footprint's alpha of each.
[[gnu::always_inline]] inline void RoundWeighedRun(const double *__restrict sums,
                                                   const double *__restrict opaque, size_t n,
                                                   uint8_t *__restrict out) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t word = RoundWeighed(sums + 4 * i, opaque[i]);
    std::memcpy(out + 4 * i, &word, 4);
  }
}

// The vertical pass of one output row: the rows' values weighed in tap
// order, then rounded to bytes. Up to eight taps run in one pass; more go
// through `sum` (the row's values, then for four-byte pixels the opaque
// footprint's alpha of each).
template <int32_t taps>
[[gnu::always_inline]] inline void BlendRowsOf(const Column &col, size_t values,
                                               uint8_t *__restrict out) {
  const double *__restrict row[taps];
  double weight[taps];
  for (int32_t k = 0; k < taps; ++k) row[k] = col.rows[k], weight[k] = col.w[k];
  const auto weigh = [&](const double *__restrict const *from, size_t at) {
    double sum = weight[0] * from[0][at];
    for (int32_t k = 1; k < taps; ++k) sum += weight[k] * from[k][at];
    return sum;
  };
  // In blocks, the rounded values first as 32-bit integers (weighed: the
  // sums of a run of pixels, then their words): the loops then vectorise to
  // whole-register conversions and narrowing.
  constexpr size_t kBlock = 64;
  if (col.opaque) {
    const size_t width = values / 4;
    const double *__restrict opaque = col.opaque;
    constexpr size_t kPixels = kBlock / 4;
    double sums[kBlock], opaqueSums[kPixels];
    for (size_t x0 = 0; x0 < width; x0 += kPixels) {
      const size_t n = std::min(kPixels, width - x0);
      for (size_t i = 0; i < 4 * n; ++i) sums[i] = weigh(row, 4 * x0 + i);
      for (size_t i = 0; i < n; ++i) {
        const double o = opaque[x0 + i];
        double sum = weight[0] * o;
        for (int32_t k = 1; k < taps; ++k) sum += weight[k] * o;
        opaqueSums[i] = sum;
      }
      RoundWeighedRun(sums, opaqueSums, n, out + 4 * x0);
    }
    return;
  }
  int32_t rounded[kBlock];
  for (size_t v0 = 0; v0 < values; v0 += kBlock) {
    const size_t n = std::min(kBlock, values - v0);
    for (size_t i = 0; i < n; ++i) rounded[i] = ToByte(weigh(row, v0 + i));
    for (size_t i = 0; i < n; ++i) out[v0 + i] = static_cast<uint8_t>(rounded[i]);
  }
}

[[gnu::always_inline]] inline void BlendRowsAny(const Column &col, size_t values, double *sum,
                                                uint8_t *out) {
  switch (col.taps) {
    case 1:
      return BlendRowsOf<1>(col, values, out);
    case 2:
      return BlendRowsOf<2>(col, values, out);
    case 3:
      return BlendRowsOf<3>(col, values, out);
    case 4:
      return BlendRowsOf<4>(col, values, out);
    case 5:
      return BlendRowsOf<5>(col, values, out);
    case 6:
      return BlendRowsOf<6>(col, values, out);
    case 7:
      return BlendRowsOf<7>(col, values, out);
    case 8:
      return BlendRowsOf<8>(col, values, out);
  }
  for (size_t v = 0; v < values; ++v) sum[v] = col.w[0] * col.rows[0][v];
  for (int32_t k = 1; k < col.taps; ++k)
    for (size_t v = 0; v < values; ++v) sum[v] += col.w[k] * col.rows[k][v];
  if (!col.opaque) {
    for (size_t v = 0; v < values; ++v) out[v] = ToByte(sum[v]);
    return;
  }
  const size_t width = values / 4;
  double *opaqueSums = sum + values;
  for (size_t x = 0; x < width; ++x) opaqueSums[x] = col.w[0] * col.opaque[x];
  for (int32_t k = 1; k < col.taps; ++k)
    for (size_t x = 0; x < width; ++x) opaqueSums[x] += col.w[k] * col.opaque[x];
  RoundWeighedRun(sum, opaqueSums, width, out);
}

// The two passes of a form, built for its instructions.
struct Kernels {
  void (*row)(const uint8_t *in, int32_t srcWidth, int32_t bpp, const AxisPlan &px, int32_t width,
              bool full, double *premultiplied, double *out);
  void (*blend)(const Column &col, size_t values, double *sum, uint8_t *out);
};

void ResizeRowPlain(const uint8_t *in, int32_t srcWidth, int32_t bpp, const AxisPlan &px,
                    int32_t width, bool full, double *premultiplied, double *out) {
  ResizeRowAny(in, srcWidth, bpp, px, width, full, premultiplied, out);
}
__attribute__((target("avx2"))) void ResizeRowAvx2(const uint8_t *in, int32_t srcWidth, int32_t bpp,
                                                   const AxisPlan &px, int32_t width, bool full,
                                                   double *premultiplied, double *out) {
  ResizeRowAny(in, srcWidth, bpp, px, width, full, premultiplied, out);
}
__attribute__((target("avx512f"))) void ResizeRowAvx512(const uint8_t *in, int32_t srcWidth,
                                                        int32_t bpp, const AxisPlan &px,
                                                        int32_t width, bool full,
                                                        double *premultiplied, double *out) {
  ResizeRowAny(in, srcWidth, bpp, px, width, full, premultiplied, out);
}

void BlendRowsPlain(const Column &col, size_t values, double *sum, uint8_t *out) {
  BlendRowsAny(col, values, sum, out);
}
__attribute__((target("avx2"))) void BlendRowsAvx2(const Column &col, size_t values, double *sum,
                                                   uint8_t *out) {
  BlendRowsAny(col, values, sum, out);
}
__attribute__((target("avx512f"))) void BlendRowsAvx512(const Column &col, size_t values,
                                                        double *sum, uint8_t *out) {
  BlendRowsAny(col, values, sum, out);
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
        values_(static_cast<size_t>(width) * BytesPerPixel(src.mode)),
        full_(px.first.back() + px.taps <= src.width),
        held_(slots, -1),
        rows_(values_ * slots),
        sum_(static_cast<size_t>(width) * SumsPerPixel(src.mode)),
        at_(slots) {
    if (src.mode != VSK_MODE_RGBA32) return;
    // The opaque footprint's alpha: the alpha plane of an opaque row.
    const std::vector<uint8_t> opaqueRow(static_cast<size_t>(src.width) * 4, 255);
    std::vector<double> sums(values_);
    premultiplied_.resize(static_cast<size_t>(src.width) * 4);
    kernels_.row(opaqueRow.data(), src.width, 4, px, width, full_, premultiplied_.data(),
                 sums.data());
    opaque_.resize(width);
    for (int32_t x = 0; x < width; ++x) opaque_[x] = sums[4 * static_cast<size_t>(x) + 3];
  }

  // The vertical pass's view of source rows first .. first + taps - 1,
  // weighed by w.
  Column Rows(int32_t first, int32_t taps, const double *w) {
    for (int32_t k = 0; k < taps; ++k) at_[k] = Row(first + k);
    return {at_.data(), w, taps, opaque_.empty() ? nullptr : opaque_.data()};
  }

  const double *Row(int32_t j) {
    const size_t slot = static_cast<size_t>(j) % held_.size();
    double *row = rows_.data() + slot * values_;
    if (held_[slot] != j) {
      const int32_t bpp = BytesPerPixel(src_->mode);
      const uint8_t *in = src_->pixels.data() + static_cast<size_t>(j) * src_->width * bpp;
      kernels_.row(in, src_->width, bpp, *px_, width_, full_, premultiplied_.data(), row);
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
  // Whether every output pixel's taps lie inside the row: the first source
  // pixel never decreases, so the last output pixel's taps end furthest.
  bool full_;
  std::vector<int32_t> held_;
  std::vector<double> rows_;
  std::vector<double> sum_;  // the vertical pass's sums beyond eight taps
  std::vector<const double *> at_;
  std::vector<double> premultiplied_;  // four-byte pixels: the source row weighed by alpha
  std::vector<double> opaque_;         // four-byte pixels: the opaque footprint's alpha per column
};

// Output rows [y0, y1) through `ring`.
void ResizeBand(const Image &src, const AxisPlan &py, RowRing &ring, int32_t y0, int32_t y1,
                uint8_t *out) {
  for (int32_t y = y0; y < y1; ++y) {
    const Column col = ring.Rows(py.first[y], TapCount(py, y, src.height), py.WeightsOf(y));
    ring.Passes().blend(col, ring.Values(), ring.Sum(),
                        out + static_cast<size_t>(y) * ring.Values());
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

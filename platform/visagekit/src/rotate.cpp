// Rotation by inverse mapping: output pixel q takes the sample of the source
// at c + R^-1 (q - c). Pixel (i, j) sits at the point (i, j), the same
// convention as feature points, so a point turned by R about c lands on the
// pixel its content moved to. The sample is the cubic of kRotateFilter
// (Keys' cubic: it passes through the pixels, so a turn by 0 copies, and it
// keeps edges and fine texture that a linear blend softens) over the 4 x 4
// pixels around the position, four-byte pixels' colour weighed by alpha
// (alpha_weighing.h). Here: the plain form, a pixel at a time, whose
// bytes the stepped forms (rotate_avx2.cpp, rotate_avx512.cpp) give too, the
// same form with other filters for measuring, and the forms' entry points
// (rotate_forms.h; the processor's form from resample_forms.h). Rows are shared among threads; each output pixel is
// computed alone, so the bytes do not depend on their number.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "alpha_weighing.h"
#include "geometry.h"
#include "rotate_forms.h"

namespace vsk {
namespace {

// The cubic's four weights at a fraction.
struct CubicTaps {
  double a;
  void operator()(double t, double *w) const { CubicWeights(t, a, w); }
};

// Any filter's `taps` weights at a fraction t, for the pixels at
// 1 - taps / 2 .. taps / 2 from the one at or left of the position,
// divided by their sum.
template <int32_t taps>
struct FilterTaps {
  Filter filter;
  void operator()(double t, double *w) const {
    double sum = 0.0;
    for (int32_t k = 0; k < taps; ++k) sum += w[k] = FilterWeight(filter, t - (k + 1 - taps / 2));
    for (int32_t k = 0; k < taps; ++k) w[k] /= sum;
  }
};

// The sample at (x, y), clamped to the first and last pixel centres so that
// outside positions repeat the nearest edge pixel. Per sum (four-byte
// pixels weighed by alpha, alpha_weighing.h): each of the `taps` rows
// weighed along x, the first tap's product plus the others' in order, then
// the rows weighed down y the same way, then rounded as RoundSums does.
// Taps past an edge read the edge pixel.
template <int32_t taps, int32_t bpp, class Weights>
inline void Sample(const uint8_t *pixels, int32_t width, int32_t height, double x, double y,
                   const Weights &weights, uint8_t *out) {
  x = std::clamp(x, 0.0, static_cast<double>(width - 1));
  y = std::clamp(y, 0.0, static_cast<double>(height - 1));
  const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
  double wx[taps], wy[taps];
  weights(x - x0, wx);
  weights(y - y0, wy);
  constexpr int32_t kBefore = taps / 2 - 1;
  size_t column[taps];
  const uint8_t *row[taps];
  for (int32_t k = 0; k < taps; ++k) {
    column[k] = static_cast<size_t>(std::clamp(x0 - kBefore + k, 0, width - 1)) * bpp;
    row[k] =
        pixels + static_cast<size_t>(std::clamp(y0 - kBefore + k, 0, height - 1)) * width * bpp;
  }
  double v[kSums<bpp>];
  for (int32_t s = 0; s < kSums<bpp>; ++s) {
    for (int32_t r = 0; r < taps; ++r) {
      double sum = wx[0] * TapValue<bpp>(row[r] + column[0], s);
      for (int32_t k = 1; k < taps; ++k) sum = sum + wx[k] * TapValue<bpp>(row[r] + column[k], s);
      v[s] = r == 0 ? wy[0] * sum : v[s] + wy[r] * sum;
    }
  }
  RoundSums<bpp>(v, out);
}

// Output rows [y0, y1), a pixel at a time: the source position
// (dx cosA + dy sinA) + cx, (-dx sinA + dy cosA) + cy, then its sample.
template <int32_t taps, int32_t bpp, class Weights>
[[gnu::always_inline]] inline void PlainRowsOf(const Image &src, const Turn &t,
                                               const Weights &weights, int32_t y0, int32_t y1,
                                               uint8_t *out) {
  // Held in locals: the output bytes could alias the image's fields.
  const uint8_t *pixels = src.pixels.data();
  const int32_t width = src.width, height = src.height;
  for (int32_t y = y0; y < y1; ++y) {
    const double dySin = (y - t.cy) * t.sinA, dyCos = (y - t.cy) * t.cosA;
    uint8_t *px = out + static_cast<size_t>(y) * width * bpp;
    for (int32_t x = 0; x < width; ++x, px += bpp) {
      const double dx = x - t.cx;
      Sample<taps, bpp>(pixels, width, height, dx * t.cosA + dySin + t.cx,
                        -dx * t.sinA + dyCos + t.cy, weights, px);
    }
  }
}

template <int32_t taps, class Weights>
[[gnu::always_inline]] inline void PlainRows(const Image &src, const Turn &t,
                                             const Weights &weights, int32_t y0, int32_t y1,
                                             uint8_t *out) {
  switch (BytesPerPixel(src.mode)) {
    case 1:
      return PlainRowsOf<taps, 1>(src, t, weights, y0, y1, out);
    case 3:
      return PlainRowsOf<taps, 3>(src, t, weights, y0, y1, out);
    default:
      return PlainRowsOf<taps, 4>(src, t, weights, y0, y1, out);
  }
}

// The plain rows of the library's cubic built for baseline x86-64, AVX2 and
// AVX-512.
constexpr CubicTaps kCubic{CubicA(kRotateFilter)};
static_assert(IsCubic(kRotateFilter), "the rotation's forms weigh 4 x 4 pixels");

void PlainRowsBaseline(const Image &src, const Turn &t, int32_t y0, int32_t y1, uint8_t *out) {
  PlainRows<4>(src, t, kCubic, y0, y1, out);
}
__attribute__((target("avx2"))) void PlainRowsAvx2(const Image &src, const Turn &t, int32_t y0,
                                                   int32_t y1, uint8_t *out) {
  PlainRows<4>(src, t, kCubic, y0, y1, out);
}
__attribute__((target("avx512f"))) void PlainRowsAvx512(const Image &src, const Turn &t, int32_t y0,
                                                        int32_t y1, uint8_t *out) {
  PlainRows<4>(src, t, kCubic, y0, y1, out);
}

Turn TurnOf(double degrees, double cx, double cy) {
  const double radians = degrees * std::numbers::pi / 180.0;
  return {std::cos(radians), std::sin(radians), cx, cy};
}

// Pictures below this many pixels are not worth a team of threads.
constexpr int64_t kPixelsPerThread = 1 << 15;

// Runs rows(y0, y1) over the picture's rows, in bands shared among threads.
template <class Rows>
void InBands(const Image &src, Rows rows) {
  const int64_t threads = omp_in_parallel() ? 1 : omp_get_max_threads();
  const int32_t bands =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{src.width} * src.height / kPixelsPerThread,
                                               1, std::min<int64_t>(threads, src.height)));
#pragma omp parallel for num_threads(bands) schedule(static, 1) if (bands > 1)
  for (int32_t b = 0; b < bands; ++b)
    rows(static_cast<int32_t>(int64_t{src.height} * b / bands),
         static_cast<int32_t>(int64_t{src.height} * (b + 1) / bands));
}

}  // namespace

Image RotateWith(Form form, const Image &src, double degrees, double cx, double cy) {
  Image out = MakeImage(src.width, src.height, src.mode);
  if (src.Empty()) return out;
  const Turn t = TurnOf(degrees, cx, cy);
  // The stepped forms read a pixel's bytes as one 32-bit word.
  const bool stepped = src.mode != VSK_MODE_GREY8 && src.width >= 2;
  void (*rows)(const Image &, const Turn &, int32_t, int32_t, uint8_t *) = PlainRowsBaseline;
  if (form == Form::kAvx512) rows = stepped ? RotateRowsAvx512 : PlainRowsAvx512;
  if (form == Form::kAvx2) rows = stepped ? RotateRowsAvx2 : PlainRowsAvx2;
  InBands(src, [&](int32_t y0, int32_t y1) { rows(src, t, y0, y1, out.pixels.data()); });
  return out;
}

Image RotateFiltered(Filter filter, const Image &src, double degrees, double cx, double cy) {
  Image out = MakeImage(src.width, src.height, src.mode);
  if (src.Empty()) return out;
  const Turn t = TurnOf(degrees, cx, cy);
  InBands(src, [&](int32_t y0, int32_t y1) {
    if (IsCubic(filter))
      return PlainRows<4>(src, t, CubicTaps{CubicA(filter)}, y0, y1, out.pixels.data());
    if (filter == Filter::kLanczos3)
      return PlainRows<6>(src, t, FilterTaps<6>{filter}, y0, y1, out.pixels.data());
    PlainRows<2>(src, t, FilterTaps<2>{filter}, y0, y1, out.pixels.data());
  });
  return out;
}

Image Rotate(const Image &src, double degrees, double cx, double cy) {
  return RotateWith(ProcessorForm(), src, degrees, cx, cy);
}

}  // namespace vsk

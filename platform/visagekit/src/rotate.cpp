// Rotation by inverse mapping: output pixel q takes the bilinear sample of
// the source at c + R^-1 (q - c). Pixel (i, j) sits at the point (i, j), the
// same convention as feature points, so a point turned by R about c lands on
// the pixel its content moved to. Here: the plain form, a pixel at a time,
// whose bytes the stepped forms (rotate_avx2.cpp, rotate_avx512.cpp) give
// too, and the choice of form (rotate_forms.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "geometry.h"
#include "rotate_forms.h"

// The lane helpers below are always inlined, so their 32-byte vectors never
// cross a call of the baseline form, whose ABI GCC warns would differ.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace vsk {
namespace {

// Four lanes of doubles, for the channels of one pixel, and the same lanes
// as 32-bit integers and as bytes.
typedef double Lanes __attribute__((vector_size(32)));
typedef int32_t IntLanes __attribute__((vector_size(16)));
typedef uint8_t ByteLanes __attribute__((vector_size(4)));

// The channels of a pixel as lanes (a three-byte pixel leaves lane 3 at 0).
template <int32_t bpp>
[[gnu::always_inline]] inline Lanes Widen(const uint8_t *p) {
  ByteLanes bytes = {};
  std::memcpy(&bytes, p, bpp);
  return __builtin_convertvector(__builtin_convertvector(bytes, IntLanes), Lanes);
}

// Bilinear sample at (x, y), clamped to the first and last pixel centres so
// that outside positions repeat the nearest edge pixel. Every channel takes
// the same steps in its own lane: top := a + (b - a) fx, bottom := c + (d -
// c) fx, the byte of top + (bottom - top) fy; the channel differences are
// whole numbers, exact in double as in integers.
template <int32_t bpp>
[[gnu::always_inline]] inline void Sample(const uint8_t *pixels, int32_t width, int32_t height, double x,
                                          double y, uint8_t *out) {
  x = std::clamp(x, 0.0, static_cast<double>(width - 1));
  y = std::clamp(y, 0.0, static_cast<double>(height - 1));
  const int32_t x0 = static_cast<int32_t>(x);
  const int32_t y0 = static_cast<int32_t>(y);
  const int32_t x1 = std::min(x0 + 1, width - 1);
  const int32_t y1 = std::min(y0 + 1, height - 1);
  const double fx = x - x0;
  const double fy = y - y0;
  auto at = [&](int32_t px, int32_t py) {
    return pixels + (static_cast<size_t>(py) * width + px) * bpp;
  };
  const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
  if constexpr (bpp == 1) {
    const double top = a[0] + (b[0] - a[0]) * fx;
    const double bottom = c[0] + (d[0] - c[0]) * fx;
    out[0] = ToByte(top + (bottom - top) * fy);
  } else {
    const Lanes la = Widen<bpp>(a), lc = Widen<bpp>(c);
    const Lanes top = la + (Widen<bpp>(b) - la) * fx;
    const Lanes bottom = lc + (Widen<bpp>(d) - lc) * fx;
    // ToByte in lanes: v + 0.5 held to 0..255 (NaN to 0) and truncated.
    Lanes t = top + (bottom - top) * fy + 0.5;
    t = t > 0.0 ? t : 0.0;
    t = t < 255.0 ? t : 255.0;
    const ByteLanes bytes = __builtin_convertvector(__builtin_convertvector(t, IntLanes), ByteLanes);
    std::memcpy(out, &bytes, bpp);
  }
}

// The output rows, `bpp` bytes a pixel: each row's source positions first
// (a loop the compiler vectorises), then the samples.
template <int32_t bpp>
[[gnu::always_inline]] inline void RotateRowsOf(const Image &src, double cosA, double sinA, double cx,
                                                double cy, uint8_t *px) {
  // Held in locals: the output bytes could alias the image's fields.
  const uint8_t *pixels = src.pixels.data();
  const int32_t width = src.width, height = src.height;
  std::vector<double> sx(width), sy(width);
  for (int32_t y = 0; y < height; ++y) {
    const double dy = y - cy;
    for (int32_t x = 0; x < width; ++x) {
      const double dx = x - cx;
      sx[x] = dx * cosA + dy * sinA + cx;
      sy[x] = -dx * sinA + dy * cosA + cy;
    }
    for (int32_t x = 0; x < width; ++x, px += bpp) Sample<bpp>(pixels, width, height, sx[x], sy[x], px);
  }
}

[[gnu::always_inline]] inline void RotateRowsPlain(const Image &src, double cosA, double sinA, double cx,
                                                   double cy, uint8_t *px) {
  switch (BytesPerPixel(src.mode)) {
    case 1:
      return RotateRowsOf<1>(src, cosA, sinA, cx, cy, px);
    case 3:
      return RotateRowsOf<3>(src, cosA, sinA, cx, cy, px);
    default:
      return RotateRowsOf<4>(src, cosA, sinA, cx, cy, px);
  }
}

// The plain rows built for baseline x86-64, AVX2 and AVX-512 (where the
// compiler vectorises the loop of source positions).
void PlainRowsBaseline(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *px) {
  RotateRowsPlain(src, cosA, sinA, cx, cy, px);
}
__attribute__((target("avx2"))) void PlainRowsAvx2(const Image &src, double cosA, double sinA, double cx,
                                                   double cy, uint8_t *px) {
  RotateRowsPlain(src, cosA, sinA, cx, cy, px);
}
__attribute__((target("avx512f"))) void PlainRowsAvx512(const Image &src, double cosA, double sinA,
                                                        double cx, double cy, uint8_t *px) {
  RotateRowsPlain(src, cosA, sinA, cx, cy, px);
}

}  // namespace

RotateForm ProcessorRotateForm() {
  static const RotateForm form = [] {
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512vbmi"))
      return RotateForm::kAvx512;
    return __builtin_cpu_supports("avx2") ? RotateForm::kAvx2 : RotateForm::kPlain;
  }();
  return form;
}

Image RotateWith(RotateForm form, const Image &src, double degrees, double cx, double cy) {
  Image out = MakeImage(src.width, src.height, src.mode);
  if (src.Empty()) return out;
  const double radians = degrees * std::numbers::pi / 180.0;
  const double cosA = std::cos(radians), sinA = std::sin(radians);
  uint8_t *px = out.pixels.data();
  // The stepped forms read pairs of neighbours, so they need two columns.
  const bool stepped = src.mode != VSK_MODE_GREY8 && src.width >= 2;
  switch (form) {
    case RotateForm::kAvx512:
      (stepped ? RotateRowsAvx512 : PlainRowsAvx512)(src, cosA, sinA, cx, cy, px);
      break;
    case RotateForm::kAvx2:
      (stepped ? RotateRowsAvx2 : PlainRowsAvx2)(src, cosA, sinA, cx, cy, px);
      break;
    default:
      PlainRowsBaseline(src, cosA, sinA, cx, cy, px);
  }
  return out;
}

Image Rotate(const Image &src, double degrees, double cx, double cy) {
  return RotateWith(ProcessorRotateForm(), src, degrees, cx, cy);
}

}  // namespace vsk

// Nearest, linear and cubic remap kernels of the 8-bit interleaved formats.
// All interpolation arithmetic is scalar double precision in a fixed order,
// so results are reproducible bit for bit.
#include "remap/remap_kernels.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "detail/rows.h"
#include "detail/simd_rows.h"

namespace prim::remap {
namespace {

enum Interp { kNearest, kLinear, kCubic };

// Bytes as doubles by lookup, cheaper than a conversion per sample.
constexpr auto kByteValue = [] {
  std::array<double, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = i;
  return t;
}();

// Integer part with the 1e-7 carry: the float just below 1.0 counts as 1.
inline int32_t CarriedFloor(float v) { return static_cast<int32_t>(static_cast<double>(v) + 1e-7); }

// Linear column (or row) rule: the last column interpolates from the one
// before it with fraction 1, so no read passes the image.
inline void LinearCell(float v, int32_t last, int32_t &index, double &frac) {
  index = CarriedFloor(v);
  if (index >= last) {
    index = last - 1;
    frac = 1.0;
  } else {
    frac = static_cast<double>(v - static_cast<float>(index));
  }
}

// First of the four cubic columns (or rows): the neighbourhood slides inwards
// at both edges, so t runs over [-1, 0) at the left and [1, 2] at the right.
inline int32_t CubicFirst(float v, int32_t last) {
  const int32_t i = CarriedFloor(v);
  if (i < last - 1) return i == 0 ? 0 : i - 1;
  return last - 3;
}

inline void CubicWeights(float tf, double w[4]) {
  const double t = tf;
  const double t2 = t * t;
  const double t3 = t2 * t;
  w[0] = -t3 / 6.0 + t2 / 2.0 - t / 3.0;
  w[1] = t3 / 2.0 - static_cast<double>(tf * tf) - t / 2.0 + 1.0;
  w[2] = -t3 / 2.0 + t2 / 2.0 + t;
  w[3] = t3 / 6.0 - t / 6.0;
}

#if defined(PRIM_HAVE_AVX2_PATHS)
// Four bytes as four doubles.
__attribute__((target("avx2"))) inline __m256d WidenAvx2(const uint8_t *b) {
  int32_t word;
  std::memcpy(&word, b, 4);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
}

// The blend of one four-channel pixel with all channels in one AVX2 vector
// of doubles; each lane does exactly the scalar operations in their order.
__attribute__((target("avx2"))) inline void BlendC4Avx2(const uint8_t *p, const uint8_t *q,
                                                        uint8_t *out, double fx, double fy) {
  const __m256d a = WidenAvx2(p), b = WidenAvx2(p + 4), d0 = WidenAvx2(q), d1 = WidenAvx2(q + 4);
  const __m256d vx = _mm256_set1_pd(fx), vy = _mm256_set1_pd(fy);
  const __m256d top = _mm256_add_pd(a, _mm256_mul_pd(_mm256_sub_pd(b, a), vx));
  const __m256d bottom = _mm256_add_pd(d0, _mm256_mul_pd(_mm256_sub_pd(d1, d0), vx));
  const __m256d v = _mm256_add_pd(
      _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(bottom, top), vy), _mm256_set1_pd(0.5)), top);
  // Truncation toward zero, then the low byte of each lane.
  const __m128i ints = _mm256_cvttpd_epi32(v);
  const __m128i bytes = _mm_shuffle_epi8(
      ints, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
  const int32_t word = _mm_cvtsi128_si32(bytes);
  std::memcpy(out, &word, 4);
}
#endif

template <int Stride, int Channels, bool Wide>
inline void LinearPixel(const uint8_t *src, int32_t srcStep, uint8_t *out, float x, float y,
                        int32_t lastX, int32_t lastY) {
  int32_t ix, iy;
  double fx, fy;
  LinearCell(x, lastX, ix, fx);
  LinearCell(y, lastY, iy, fy);
  const uint8_t *p =
      src + static_cast<ptrdiff_t>(iy) * srcStep + static_cast<ptrdiff_t>(ix) * Stride;
  const uint8_t *q = p + srcStep;
#if defined(PRIM_HAVE_AVX2_PATHS)
  if constexpr (Wide) {
    static_assert(Stride == 4 && Channels == 4);
    BlendC4Avx2(p, q, out, fx, fy);
    return;
  }
#endif
  // Two channels side by side in one vector of doubles (an odd last channel
  // twice); each lane does exactly the scalar operations in their order.
  using Pair = double __attribute__((vector_size(2 * sizeof(double))));
  for (int k = 0; k < Channels; k += 2) {
    const int k1 = k + 1 < Channels ? k + 1 : k;
    const Pair a{kByteValue[p[k]], kByteValue[p[k1]]};
    const Pair b{kByteValue[p[k + Stride]], kByteValue[p[k1 + Stride]]};
    const Pair d0{kByteValue[q[k]], kByteValue[q[k1]]};
    const Pair d1{kByteValue[q[k + Stride]], kByteValue[q[k1 + Stride]]};
    const Pair top = a + (b - a) * fx;
    const Pair bottom = d0 + (d1 - d0) * fx;
    const Pair v = ((bottom - top) * fy + 0.5) + top;
    out[k] = static_cast<uint8_t>(static_cast<int32_t>(v[0]));
    if (k1 != k) out[k1] = static_cast<uint8_t>(static_cast<int32_t>(v[1]));
  }
}

template <int Stride, int Channels, Interp Mode, bool Wide = false>
void Remap8u(const void *srcV, int32_t srcStep, void *dstV, int32_t dstStep, const float *xMap,
             int32_t xMapStep, const float *yMap, int32_t yMapStep, int32_t width, int32_t height,
             int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t lastX, int32_t lastY) {
  const auto *src = static_cast<const uint8_t *>(srcV);
  auto *dst = static_cast<uint8_t *>(dstV);
  const float fxMin = static_cast<float>(xMin), fxMax = static_cast<float>(xMax);
  const float fyMin = static_cast<float>(yMin), fyMax = static_cast<float>(yMax);
  for (int32_t j = 0; j < height; ++j) {
    const float *xr = detail::RowAt(xMap, j, xMapStep);
    const float *yr = detail::RowAt(yMap, j, yMapStep);
    uint8_t *d = detail::RowAt(dst, j, dstStep);
    for (int32_t i = 0; i < width; ++i) {
      const float x = xr[i], y = yr[i];
      // Written so that a NaN fails the test.
      if (!(x >= fxMin && x <= fxMax && y >= fyMin && y <= fyMax)) continue;
      uint8_t *out = d + static_cast<ptrdiff_t>(i) * Stride;
      if constexpr (Mode == kNearest) {
        const int32_t ix = static_cast<int32_t>(static_cast<double>(x) + 0.5);
        const int32_t iy = static_cast<int32_t>(static_cast<double>(y) + 0.5);
        const uint8_t *p =
            src + static_cast<ptrdiff_t>(iy) * srcStep + static_cast<ptrdiff_t>(ix) * Stride;
        for (int k = 0; k < Channels; ++k) out[k] = p[k];
      } else if constexpr (Mode == kLinear) {
        LinearPixel<Stride, Channels, Wide>(src, srcStep, out, x, y, lastX, lastY);
      } else {
        const int32_t x0 = CubicFirst(x, lastX);
        const int32_t y0 = CubicFirst(y, lastY);
        const float tx = (x - 1.0f) - static_cast<float>(x0);
        const float ty = (y - 1.0f) - static_cast<float>(y0);
        const uint8_t *p =
            src + static_cast<ptrdiff_t>(y0) * srcStep + static_cast<ptrdiff_t>(x0) * Stride;
        CubicSample_8u_Cn(p, srcStep, Stride, out, Channels, tx, ty);
      }
    }
  }
}

#if defined(PRIM_HAVE_AVX2_PATHS)
// Linear C4 built for AVX2 with everything inlined into it, chosen at run
// time when the processor has it: the same double operations lane by lane
// (no contraction), so the same bits as the baseline kernel.
__attribute__((target("avx2"), flatten)) void RemapLinear8uC4Avx2(
    const void *src, int32_t srcStep, void *dst, int32_t dstStep, const float *xMap,
    int32_t xMapStep, const float *yMap, int32_t yMapStep, int32_t width, int32_t height,
    int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t lastX, int32_t lastY) {
  Remap8u<4, 4, kLinear, true>(src, srcStep, dst, dstStep, xMap, xMapStep, yMap, yMapStep, width,
                               height, xMin, yMin, xMax, yMax, lastX, lastY);
}

#endif

// The widest form of linear C4 the processor runs, asked once.
Kernel WidestLinearC4() {
  for (LinearC4Form form : {LinearC4Form::kAvx512, LinearC4Form::kAvx2})
    if (Kernel k = LinearC4Kernel(form)) return k;
  return &Remap8u<4, 4, kLinear>;
}

void RemapLinear8uC4(const void *src, int32_t srcStep, void *dst, int32_t dstStep,
                     const float *xMap, int32_t xMapStep, const float *yMap, int32_t yMapStep,
                     int32_t width, int32_t height, int32_t xMin, int32_t yMin, int32_t xMax,
                     int32_t yMax, int32_t lastX, int32_t lastY) {
  static const Kernel kernel = WidestLinearC4();
  kernel(src, srcStep, dst, dstStep, xMap, xMapStep, yMap, yMapStep, width, height, xMin, yMin,
         xMax, yMax, lastX, lastY);
}

template <int Stride, int Channels>
constexpr Kernel kNearestOf = &Remap8u<Stride, Channels, kNearest>;
template <int Stride, int Channels>
constexpr Kernel kLinearOf = &Remap8u<Stride, Channels, kLinear>;
template <int Stride, int Channels>
constexpr Kernel kCubicOf = &Remap8u<Stride, Channels, kCubic>;

constexpr std::array<Kernel, kSlotCount> BuildTable() {
  std::array<Kernel, kSlotCount> t{};
  t[kFormat8uC1 * 3 + 0] = kNearestOf<1, 1>;
  t[kFormat8uC1 * 3 + 1] = kLinearOf<1, 1>;
  t[kFormat8uC1 * 3 + 2] = kCubicOf<1, 1>;
  t[kFormat8uC3 * 3 + 0] = kNearestOf<3, 3>;
  t[kFormat8uC3 * 3 + 1] = kLinearOf<3, 3>;
  t[kFormat8uC3 * 3 + 2] = kCubicOf<3, 3>;
  t[kFormat8uC4 * 3 + 0] = kNearestOf<4, 4>;
  t[kFormat8uC4 * 3 + 1] = RemapLinear8uC4;
  t[kFormat8uC4 * 3 + 2] = kCubicOf<4, 4>;
  return t;
}

constexpr std::array<Kernel, kSlotCount> kTable = BuildTable();

}  // namespace

const std::array<Kernel, kSlotCount> &KernelTable() { return kTable; }

Kernel LinearC4Kernel(LinearC4Form form) {
  switch (form) {
    case LinearC4Form::kPlain:
      return &Remap8u<4, 4, kLinear>;
#if defined(PRIM_HAVE_AVX2_PATHS)
    case LinearC4Form::kAvx2:
      return detail::HasAvx2() ? RemapLinear8uC4Avx2 : nullptr;
    case LinearC4Form::kAvx512:
      return detail::HasAvx512Vbmi() ? RemapLinear8uC4Avx512 : nullptr;
#endif
    default:
      return nullptr;
  }
}

void CubicSample_8u_Cn(const uint8_t *topLeft, int32_t srcStep, int32_t stride, uint8_t *dstPixel,
                       int32_t channels, float tx, float ty) {
  double wx[4], wy[4];
  CubicWeights(tx, wx);
  CubicWeights(ty, wy);
  for (int32_t k = 0; k < channels; ++k) {
    double r[4];
    for (int row = 0; row < 4; ++row) {
      const uint8_t *s = topLeft + static_cast<ptrdiff_t>(row) * srcStep + k;
      const double s0 = kByteValue[s[0]], s1 = kByteValue[s[stride]];
      const double s2 = kByteValue[s[2 * stride]], s3 = kByteValue[s[3 * stride]];
      r[row] = ((s0 * wx[0] + s1 * wx[1]) + s2 * wx[2]) + s3 * wx[3];
    }
    const double v = ((r[3] * wy[3] + r[0] * wy[0]) + r[1] * wy[1]) + r[2] * wy[2];
    uint8_t out;
    if (v > 255.0)
      out = 255;
    else if (v < 0.0)
      out = 0;
    else
      out = static_cast<uint8_t>(static_cast<int32_t>(v + 0.5));
    dstPixel[k] = out;
  }
}

}  // namespace prim::remap

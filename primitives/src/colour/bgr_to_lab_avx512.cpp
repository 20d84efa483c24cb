// B, G, R to Lab, sixteen pixels at a time with AVX-512, the same bytes as
// the plain per-pixel form.
//
// The curve inputs X, Y, Z are the plain single-precision values. The curve
// itself is only estimated, in single precision, to within kCurveSteps
// floats of its exact value (the power in double rounded to float). Each
// output byte is a monotone function of the curve values: L grows with
// h(Y); a with h(X) and against h(Y); b with h(Y) and against h(Z), each
// step (subtract, multiply, add, divide, truncate) being a correctly
// rounded operation. So each byte is computed twice, from the ends of the
// estimates' ranges that make it smallest and largest; where the two agree
// that is the exact byte, and where they differ (about one pixel in 2,500)
// the pixel is converted again by the plain form.
#include "colour/lab_forms.h"
#include "colour/lab_formula.h"
#include "colour/pixels_avx512.h"

#if defined(PRIM_HAVE_AVX512_PATHS)

#include <cmath>

namespace prim::colour {
namespace {

// How many floats the estimate may lie from the exact curve value, either
// side (the largest distance over every float from the knee to 2 is 2).
constexpr int32_t kCurveSteps = 2;

// The estimate, for t = 2^e m, 1 <= m < 2, m0 = m with 5 mantissa bits
// kept and r = (m - m0) / m0 < 2^-5: t^c = 2^(ec) m0^c (1 + r)^c, the
// first two from tables and the last from its binomial series to r^4 (the
// next term is below 1e-9).
struct CurveTables {
  alignas(64) float scale[16];       // 2^(ec) for e = -7..8
  alignas(64) float root[32];        // m0^c for m0 = 1 + j / 32
  alignas(64) float reciprocal[32];  // 1 / m0
  float series[4];                   // binomial(c, k), k = 1..4
  CurveTables() {
    const double c = LabCurve::kExponent;
    for (int e = 0; e < 16; ++e) scale[e] = static_cast<float>(std::pow(2.0, (e - 7) * c));
    for (int j = 0; j < 32; ++j) {
      root[j] = static_cast<float>(std::pow(1.0 + j / 32.0, c));
      reciprocal[j] = static_cast<float>(1.0 / (1.0 + j / 32.0));
    }
    double a = 1.0;
    for (int k = 1; k <= 4; ++k) {
      a *= (c - (k - 1)) / k;
      series[k - 1] = static_cast<float>(a);
    }
  }
};

// The curve estimate of sixteen inputs; inputs at or below the knee take
// the line, which is exact.
PRIM_AVX512 inline __m512 EstimateCurve(const CurveTables &tab, __m512 t) {
  const __m512i bits = _mm512_castps_si512(t);
  const __m512i e = _mm512_sub_epi32(_mm512_srli_epi32(bits, 23), _mm512_set1_epi32(120));
  const __m512i j = _mm512_and_si512(_mm512_srli_epi32(bits, 18), _mm512_set1_epi32(31));
  const __m512i one = _mm512_set1_epi32(0x3F800000);
  const __m512 m = _mm512_castsi512_ps(
      _mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi32(0x007FFFFF)), one));
  const __m512 m0 = _mm512_castsi512_ps(
      _mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi32(0x007C0000)), one));
  const __m512 r = _mm512_mul_ps(_mm512_sub_ps(m, m0),
                                 _mm512_permutex2var_ps(_mm512_load_ps(tab.reciprocal), j,
                                                        _mm512_load_ps(tab.reciprocal + 16)));
  __m512 s = _mm512_set1_ps(tab.series[3]);
  for (int k = 2; k >= 0; --k)
    s = _mm512_add_ps(_mm512_mul_ps(s, r), _mm512_set1_ps(tab.series[k]));
  const __m512 p = _mm512_mul_ps(
      _mm512_permutexvar_ps(e, _mm512_load_ps(tab.scale)),
      _mm512_permutex2var_ps(_mm512_load_ps(tab.root), j, _mm512_load_ps(tab.root + 16)));
  const __m512 h = _mm512_add_ps(p, _mm512_mul_ps(p, _mm512_mul_ps(r, s)));
  const __m512 line =
      _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(7.787f), t), _mm512_set1_ps(0.13793103f));
  return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(t, _mm512_set1_ps(LabCurve::kKnee), _CMP_GT_OQ),
                              line, h);
}

// ((cb b + cg g) + cr r) / white, as in CurveInputsOf.
struct Weights {
  float b, g, r;
};

PRIM_AVX512 inline __m512 CurveInput(__m512 b, __m512 g, __m512 r, Weights w, float white) {
  return _mm512_div_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(w.b), b),
                                                   _mm512_mul_ps(_mm512_set1_ps(w.g), g)),
                                     _mm512_mul_ps(_mm512_set1_ps(w.r), r)),
                       _mm512_set1_ps(white));
}

// The float `steps` floats below (negative) or above a positive float.
PRIM_AVX512 inline __m512 StepFloats(__m512 v, int32_t steps) {
  return _mm512_castsi512_ps(_mm512_add_epi32(_mm512_castps_si512(v), _mm512_set1_epi32(steps)));
}

PRIM_AVX512 inline __m512i Truncate(__m512 v) { return _mm512_cvttps_epi32(v); }

// L from Y and h(Y) as in StoreLab, truncated.
PRIM_AVX512 inline __m512i LightnessByte(__m512 y, __mmask16 aboveKnee, __m512 hy) {
  const __m512 curve =
      _mm512_sub_ps(_mm512_mul_ps(_mm512_set1_ps(116.0f), hy), _mm512_set1_ps(16.0f));
  const __m512 line = _mm512_mul_ps(_mm512_set1_ps(903.3f), y);
  const __m512 L = _mm512_mask_blend_ps(aboveKnee, line, curve);
  return Truncate(
      _mm512_add_ps(_mm512_div_ps(_mm512_mul_ps(L, _mm512_set1_ps(255.0f)), _mm512_set1_ps(100.0f)),
                    _mm512_set1_ps(0.5f)));
}

// (hp - hm) x scale + 128.5, truncated: a and b as in StoreLab.
PRIM_AVX512 inline __m512i ChromaByte(__m512 hp, __m512 hm, float scale) {
  return Truncate(_mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(hp, hm), _mm512_set1_ps(scale)),
                                _mm512_set1_ps(128.5f)));
}

}  // namespace

PRIM_AVX512 void BgrToLabRowAvx512(const uint8_t *s, uint8_t *d, int32_t n) {
  static const CurveTables tab;
  for (int32_t x = 0; x < n; x += 16) {
    const int32_t count = n - x < 16 ? n - x : 16;
    const uint8_t *in = s + 3 * static_cast<ptrdiff_t>(x);
    uint8_t *out = d + 3 * static_cast<ptrdiff_t>(x);
    // 1: the curve inputs, as in CurveInputsOf.
    __m512i bgr[3];
    LoadPixels16(in, count, bgr);
    const __m512 b = _mm512_cvtepi32_ps(bgr[0]);
    const __m512 g = _mm512_cvtepi32_ps(bgr[1]);
    const __m512 r = _mm512_cvtepi32_ps(bgr[2]);
    const __m512 X = CurveInput(b, g, r, {0.180423f, 0.35758f, 0.412453f}, 242.366f);
    const __m512 Y = CurveInput(b, g, r, {0.072169f, 0.71516f, 0.212671f}, 255.0f);
    const __m512 Z = CurveInput(b, g, r, {0.950227f, 0.119193f, 0.019334f}, 277.632f);
    // 2: the curve estimates and their ranges.
    const __m512 hx = EstimateCurve(tab, X), hy = EstimateCurve(tab, Y), hz = EstimateCurve(tab, Z);
    const __m512 hxLow = StepFloats(hx, -kCurveSteps), hxHigh = StepFloats(hx, kCurveSteps);
    const __m512 hyLow = StepFloats(hy, -kCurveSteps), hyHigh = StepFloats(hy, kCurveSteps);
    const __m512 hzLow = StepFloats(hz, -kCurveSteps), hzHigh = StepFloats(hz, kCurveSteps);
    // 3: each byte from both ends; L at or below the knee needs no curve.
    const __mmask16 yAbove = _mm512_cmp_ps_mask(Y, _mm512_set1_ps(LabCurve::kKnee), _CMP_GT_OQ);
    const __m512i lab[3] = {LightnessByte(Y, yAbove, hyLow), ChromaByte(hxLow, hyHigh, 500.0f),
                            ChromaByte(hyLow, hzHigh, 200.0f)};
    const __mmask16 unsure = _mm512_cmpneq_epi32_mask(lab[0], LightnessByte(Y, yAbove, hyHigh)) |
                             _mm512_cmpneq_epi32_mask(lab[1], ChromaByte(hxHigh, hyLow, 500.0f)) |
                             _mm512_cmpneq_epi32_mask(lab[2], ChromaByte(hyHigh, hzLow, 200.0f));
    StorePixels16(lab, count, out);
    // 4: the plain form where the ends differ.
    for (uint32_t left = unsure & ((1u << count) - 1); left != 0; left &= left - 1) {
      const int32_t i = __builtin_ctz(left);
      PlainBgrToLab(in + 3 * i, out + 3 * i);
    }
  }
}

}  // namespace prim::colour

#endif

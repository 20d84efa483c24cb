// Lab to B, G, R, sixteen pixels at a time with AVX-512: the operations of
// the baseline form in the same order, lane by lane, so the same bytes.
// The per-byte divisions are vector divisions (correctly rounded, as the
// baseline's table entries are), and the rounding half up in double is
// done exactly in single precision.
#include "colour/lab_forms.h"
#include "colour/pixels_avx512.h"

#if defined(PRIM_HAVE_AVX512_PATHS)

namespace prim::colour {
namespace {

PRIM_AVX512 inline __m512 Set(float v) { return _mm512_set1_ps(v); }

// trunc((double)v + 0.5) clamped to 0..255. The double sum is exact for
// these values (|v| < 2^20), so below 0.5 the result is 0 after the clamp,
// and above it is v rounded to nearest with halves up: rounded to nearest
// with ties to even (whatever the processor's rounding mode), plus one
// where v sat exactly half above the integer it gave (v - i is exact).
PRIM_AVX512 inline __m512i RoundClamp(__m512 v) {
  const __m512i i = _mm512_cvt_roundps_epi32(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __mmask16 half =
      _mm512_cmp_ps_mask(_mm512_sub_ps(v, _mm512_cvtepi32_ps(i)), Set(0.5f), _CMP_EQ_OQ);
  const __m512i up = _mm512_mask_add_epi32(i, half, i, _mm512_set1_epi32(1));
  return _mm512_min_epi32(_mm512_max_epi32(up, _mm512_setzero_si512()), _mm512_set1_epi32(255));
}

PRIM_AVX512 inline __m512 Scaled(float c, __m512 v) { return _mm512_mul_ps(Set(c), v); }

PRIM_AVX512 inline __m512 Cube(float scale, __m512 f) {
  return _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(Set(scale), f), f), f);
}

}  // namespace

PRIM_AVX512 void LabToBgrRowAvx512(const uint8_t *s, uint8_t *d, int32_t n) {
  for (int32_t x = 0; x < n; x += 16) {
    const int32_t count = n - x < 16 ? n - x : 16;
    __m512i lab[3];
    LoadPixels16(s + 3 * static_cast<ptrdiff_t>(x), count, lab);
    const __m512 L = _mm512_cvtepi32_ps(lab[0]);
    const __m512 A = _mm512_cvtepi32_ps(_mm512_sub_epi32(lab[1], _mm512_set1_epi32(128)));
    const __m512 B = _mm512_cvtepi32_ps(lab[2]);
    const __m512 fy = _mm512_div_ps(
        _mm512_add_ps(_mm512_div_ps(_mm512_mul_ps(L, Set(100.0f)), Set(255.0f)), Set(16.0f)),
        Set(116.0f));
    const __m512 fx = _mm512_add_ps(_mm512_div_ps(A, Set(500.0f)), fy);
    const __m512 fz = _mm512_sub_ps(fy, _mm512_div_ps(_mm512_sub_ps(B, Set(128.0f)), Set(200.0f)));
    const __m512 X = Cube(242.366f, fx), Y = Cube(255.0f, fy), Z = Cube(277.632f, fz);
    const __m512 R = _mm512_sub_ps(_mm512_sub_ps(Scaled(3.240479f, X), Scaled(1.53715f, Y)),
                                   Scaled(0.498535f, Z));
    const __m512 G = _mm512_add_ps(_mm512_add_ps(Scaled(-0.969256f, X), Scaled(1.875991f, Y)),
                                   Scaled(0.041556f, Z));
    const __m512 Bl = _mm512_add_ps(_mm512_sub_ps(Scaled(0.055648f, X), Scaled(0.204043f, Y)),
                                    Scaled(1.057311f, Z));
    const __m512i bgr[3] = {RoundClamp(Bl), RoundClamp(G), RoundClamp(R)};
    StorePixels16(bgr, count, d + 3 * static_cast<ptrdiff_t>(x));
  }
}

}  // namespace prim::colour

#endif

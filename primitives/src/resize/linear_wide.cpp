// The vector forms of the linear passes. The 8u sums are the plain ones:
// zero-extended samples (or buffer values) paired with their Q14 weights
// and added by the 16 x 16 -> 32-bit multiply-add, the rounding constant
// added and the sum shifted, all exact in 32 bits; the packs that narrow
// the results saturate nothing (row values are at most 16320, results at
// most 255, as every weight lies in 0..16384: PlanLinearForm keeps other
// 8u plans plain). The 32f passes run the plain single-precision operations lane
// by lane in the plain order.
#include "resize/linear_wide.h"

#include "detail/simd_rows.h"

namespace prim::resize {
namespace {

#if defined(PRIM_HAVE_AVX2_PATHS)

#define PRIM_AVX2 __attribute__((target("avx2")))
#define PRIM_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))

// ---- AVX2 ---------------------------------------------------------------

// Two blocks of 8 columns a step. Each block's 16-byte window is loaded
// into both 128-bit halves, so the in-half byte shuffle can reach it from
// either; the packs work within halves, so a permutation restores order.
PRIM_AVX2 int32_t Row8uAvx2(const uint8_t *row, const ResizePlan &plan, uint16_t *out) {
  const ColumnWindows &w = plan.windows;
  const __m256i round = _mm256_set1_epi32(128);
  int32_t b = 0;
  for (; b + 2 <= w.blocks; b += 2) {
    const int32_t j = b * 8;
    __m256i sums[2];
    for (int h = 0; h < 2; ++h) {
      const __m256i window = _mm256_broadcastsi128_si256(
          _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + w.bases[b + h])));
      const __m256i pairs = _mm256_shuffle_epi8(
          window, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w.picks + j + 8 * h)));
      const __m256i weights =
          _mm256_loadu_si256(reinterpret_cast<const __m256i *>(plan.x.weightsQ14 + 2 * j + 16 * h));
      sums[h] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs, weights), round), 8);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + j),
                        _mm256_permute4x64_epi64(_mm256_packs_epi32(sums[0], sums[1]), 0xD8));
  }
  return b * 8;
}

PRIM_AVX2 int32_t Row32fAvx2(const float *row, const ResizePlan &plan, float *out) {
  const ColumnWindows &w = plan.windows;
  for (int32_t b = 0; b < w.blocks; ++b) {
    const int32_t j = b * 8;
    const float *window = row + w.bases[b];
    const __m256i picks = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(w.picks + j));
    const __m256 s0 = _mm256_permutevar8x32_ps(_mm256_loadu_ps(window), picks);
    const __m256 s1 = _mm256_permutevar8x32_ps(_mm256_loadu_ps(window + 1), picks);
    const __m256 f = _mm256_loadu_ps(plan.x.fractions + j);
    _mm256_storeu_ps(out + j, _mm256_add_ps(s0, _mm256_mul_ps(_mm256_sub_ps(s1, s0), f)));
  }
  return w.blocks * 8;
}

// 16 top and 16 bottom values to 16 results as 32-bit lanes' low words,
// in order within each 128-bit half pair (lo, hi).
PRIM_AVX2 inline __m256i Blend8uAvx2(__m256i t, __m256i b, __m256i weights) {
  const __m256i round = _mm256_set1_epi32(524288);
  const __m256i lo = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(t, b), weights), round), 20);
  const __m256i hi = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(t, b), weights), round), 20);
  return _mm256_packs_epi32(lo, hi);
}

PRIM_AVX2 inline __m256i Load16(const uint16_t *p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

PRIM_AVX2 int32_t Column8uAvx2(uint8_t *dst, int32_t count, uint16_t w, const uint16_t *top,
                               const uint16_t *bottom) {
  const __m256i weights = _mm256_set1_epi32(static_cast<int32_t>(uint32_t{w} << 16 | (16384u - w)));
  int32_t e = 0;
  for (; e + 32 <= count; e += 32) {
    const __m256i r0 = Blend8uAvx2(Load16(top + e), Load16(bottom + e), weights);
    const __m256i r1 = Blend8uAvx2(Load16(top + e + 16), Load16(bottom + e + 16), weights);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + e),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xD8));
  }
  return e;
}

PRIM_AVX2 int32_t Column32fAvx2(float *dst, int32_t count, float w, const float *top,
                                const float *bottom) {
  const __m256 wv = _mm256_set1_ps(w), rest = _mm256_set1_ps(1.0f - w);
  int32_t e = 0;
  for (; e + 8 <= count; e += 8) {
    const __m256 b = _mm256_mul_ps(_mm256_loadu_ps(bottom + e), wv);
    const __m256 t = _mm256_mul_ps(_mm256_loadu_ps(top + e), rest);
    _mm256_storeu_ps(dst + e, _mm256_add_ps(b, t));
  }
  return e;
}

// ---- AVX-512 ------------------------------------------------------------

// GCC 12's AVX-512 intrinsics start several operations from a register
// they leave undefined on purpose, which its flow analysis reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The 64-bit units of a 512-bit pack, back in element order.
PRIM_AVX512 inline __m512i UnpackOrder() { return _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7); }

// Two blocks of 16 columns a step. Each block's 32-byte window fills both
// halves of the register; the byte permute picks the pair of every column,
// its odd bytes zeroed by the mask.
PRIM_AVX512 int32_t Row8uAvx512(const uint8_t *row, const ResizePlan &plan, uint16_t *out) {
  const ColumnWindows &w = plan.windows;
  const __m512i round = _mm512_set1_epi32(128);
  const __mmask64 evenBytes = 0x5555555555555555ull;
  int32_t b = 0;
  for (; b + 2 <= w.blocks; b += 2) {
    const int32_t j = b * 16;
    __m512i sums[2];
    for (int h = 0; h < 2; ++h) {
      const __m512i window = _mm512_broadcast_i64x4(
          _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + w.bases[b + h])));
      const __m512i pairs = _mm512_maskz_permutexvar_epi8(
          evenBytes, _mm512_loadu_si512(w.picks + j + 16 * h), window);
      const __m512i weights = _mm512_loadu_si512(plan.x.weightsQ14 + 2 * j + 32 * h);
      sums[h] = _mm512_srli_epi32(_mm512_add_epi32(_mm512_madd_epi16(pairs, weights), round), 8);
    }
    _mm512_storeu_si512(
        out + j, _mm512_permutexvar_epi64(UnpackOrder(), _mm512_packs_epi32(sums[0], sums[1])));
  }
  return b * 16;
}

PRIM_AVX512 int32_t Row32fAvx512(const float *row, const ResizePlan &plan, float *out) {
  const ColumnWindows &w = plan.windows;
  for (int32_t b = 0; b < w.blocks; ++b) {
    const int32_t j = b * 16;
    const float *window = row + w.bases[b];
    const __m512i picks = _mm512_loadu_si512(w.picks + j);
    const __m512 s0 = _mm512_permutexvar_ps(picks, _mm512_loadu_ps(window));
    const __m512 s1 = _mm512_permutexvar_ps(picks, _mm512_loadu_ps(window + 1));
    const __m512 f = _mm512_loadu_ps(plan.x.fractions + j);
    _mm512_storeu_ps(out + j, _mm512_add_ps(s0, _mm512_mul_ps(_mm512_sub_ps(s1, s0), f)));
  }
  return w.blocks * 16;
}

PRIM_AVX512 inline __m512i Blend8uAvx512(__m512i t, __m512i b, __m512i weights) {
  const __m512i round = _mm512_set1_epi32(524288);
  const __m512i lo = _mm512_srli_epi32(
      _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(t, b), weights), round), 20);
  const __m512i hi = _mm512_srli_epi32(
      _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(t, b), weights), round), 20);
  return _mm512_packs_epi32(lo, hi);
}

// 64 elements a step; the last, shorter step loads and stores under masks,
// so the whole row is done here.
PRIM_AVX512 int32_t Column8uAvx512(uint8_t *dst, int32_t count, uint16_t w, const uint16_t *top,
                                   const uint16_t *bottom) {
  const __m512i weights = _mm512_set1_epi32(static_cast<int32_t>(uint32_t{w} << 16 | (16384u - w)));
  for (int32_t e = 0; e < count; e += 64) {
    const int32_t n = count - e < 64 ? count - e : 64;
    const __mmask64 bytes = n == 64 ? ~0ull : (1ull << n) - 1;
    const __mmask32 first = static_cast<__mmask32>(bytes);
    const __mmask32 second = static_cast<__mmask32>(bytes >> 32);
    const __m512i r0 = Blend8uAvx512(_mm512_maskz_loadu_epi16(first, top + e),
                                     _mm512_maskz_loadu_epi16(first, bottom + e), weights);
    const __m512i r1 = Blend8uAvx512(_mm512_maskz_loadu_epi16(second, top + e + 32),
                                     _mm512_maskz_loadu_epi16(second, bottom + e + 32), weights);
    _mm512_mask_storeu_epi8(dst + e, bytes,
                            _mm512_permutexvar_epi64(UnpackOrder(), _mm512_packus_epi16(r0, r1)));
  }
  return count;
}

PRIM_AVX512 int32_t Column32fAvx512(float *dst, int32_t count, float w, const float *top,
                                    const float *bottom) {
  const __m512 wv = _mm512_set1_ps(w), rest = _mm512_set1_ps(1.0f - w);
  for (int32_t e = 0; e < count; e += 16) {
    const int32_t n = count - e < 16 ? count - e : 16;
    const __mmask16 lanes = static_cast<__mmask16>((1u << n) - 1);
    const __m512 b = _mm512_mul_ps(_mm512_maskz_loadu_ps(lanes, bottom + e), wv);
    const __m512 t = _mm512_mul_ps(_mm512_maskz_loadu_ps(lanes, top + e), rest);
    _mm512_mask_storeu_ps(dst + e, lanes, _mm512_add_ps(b, t));
  }
  return count;
}

#pragma GCC diagnostic pop

#endif  // PRIM_HAVE_AVX2_PATHS

}  // namespace

int32_t LinearRowWide(LinearForm form, const uint8_t *row, const ResizePlan &plan, uint16_t *out) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (form == LinearForm::kAvx512) return Row8uAvx512(row, plan, out);
  if (form == LinearForm::kAvx2) return Row8uAvx2(row, plan, out);
#endif
  (void)form, (void)row, (void)plan, (void)out;
  return 0;
}

int32_t LinearRowWide(LinearForm form, const float *row, const ResizePlan &plan, float *out) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (form == LinearForm::kAvx512) return Row32fAvx512(row, plan, out);
  if (form == LinearForm::kAvx2) return Row32fAvx2(row, plan, out);
#endif
  (void)form, (void)row, (void)plan, (void)out;
  return 0;
}

int32_t LinearColumnWide(LinearForm form, uint8_t *dst, int32_t count, uint16_t w,
                         const uint16_t *top, const uint16_t *bottom) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (form == LinearForm::kAvx512) return Column8uAvx512(dst, count, w, top, bottom);
  if (form == LinearForm::kAvx2) return Column8uAvx2(dst, count, w, top, bottom);
#endif
  (void)form, (void)dst, (void)count, (void)w, (void)top, (void)bottom;
  return 0;
}

int32_t LinearColumnWide(LinearForm form, float *dst, int32_t count, float w, const float *top,
                         const float *bottom) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (form == LinearForm::kAvx512) return Column32fAvx512(dst, count, w, top, bottom);
  if (form == LinearForm::kAvx2) return Column32fAvx2(dst, count, w, top, bottom);
#endif
  (void)form, (void)dst, (void)count, (void)w, (void)top, (void)bottom;
  return 0;
}

}  // namespace prim::resize

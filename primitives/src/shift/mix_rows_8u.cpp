#include "shift/mix_rows_8u.h"

#include "detail/rows.h"
#include "detail/simd_rows.h"

namespace prim::shift {
namespace {

#if defined(PRIM_HAVE_AVX2_PATHS)
// Each block: the four source bytes of an output widened to 16 bits, the
// top pair and the bottom pair interleaved into (left, right) words, each
// pair times its two weights summed into int32 by one multiply-add, the
// two sums added with the rounding constant and shifted; the saturating
// packs (int32 to int16, then to unsigned bytes) clamp to 0..255. Unpacks
// and packs work within 128-bit lanes and undo each other's order; a final
// 64-bit permutation puts the two packed halves back in order.

// The weight pair of one source row as the multiply-add reads it: the left
// weight in the low word of every 32-bit lane.
int32_t WeightPair(int16_t left, int16_t right) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(left)) |
                              static_cast<uint32_t>(static_cast<uint16_t>(right)) << 16);
}

struct Avx2Weights {
  __m256i top, bottom, rounding;
  __m128i shift;
};

// 16 outputs as 16 words in order (within the int16 range after the pack).
__attribute__((target("avx2"))) inline __m256i MixWords16(const uint8_t *t, const uint8_t *b,
                                                          int32_t channels, const Avx2Weights &w) {
  const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t)));
  const __m256i r =
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t + channels)));
  const __m256i c = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(b)));
  const __m256i d =
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(b + channels)));
  const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, r), w.top),
                                      _mm256_madd_epi16(_mm256_unpacklo_epi16(c, d), w.bottom));
  const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, r), w.top),
                                      _mm256_madd_epi16(_mm256_unpackhi_epi16(c, d), w.bottom));
  return _mm256_packs_epi32(_mm256_sra_epi32(_mm256_add_epi32(lo, w.rounding), w.shift),
                            _mm256_sra_epi32(_mm256_add_epi32(hi, w.rounding), w.shift));
}

// 32 outputs a step. Returns the outputs done (whole blocks).
__attribute__((target("avx2"))) int32_t MixRowAvx2(const uint8_t *top, const uint8_t *bottom,
                                                   uint8_t *out, int32_t count, int32_t channels,
                                                   const IntMix &m) {
  const Avx2Weights w{_mm256_set1_epi32(WeightPair(m.w00, m.w01)),
                      _mm256_set1_epi32(WeightPair(m.w10, m.w11)), _mm256_set1_epi32(m.rounding),
                      _mm_cvtsi32_si128(m.shift)};
  int32_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i bytes =
        _mm256_packus_epi16(MixWords16(top + i, bottom + i, channels, w),
                            MixWords16(top + i + 16, bottom + i + 16, channels, w));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i),
                        _mm256_permute4x64_epi64(bytes, 0xD8));
  }
  return i;
}

struct Avx512Weights {
  __m512i top, bottom, rounding;
  __m128i shift;
};

// 32 outputs as 32 words in order.
__attribute__((target("avx512f,avx512bw"))) inline __m512i MixWords32(const uint8_t *t,
                                                                      const uint8_t *b,
                                                                      int32_t channels,
                                                                      const Avx512Weights &w) {
  const __m512i a = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(t)));
  const __m512i r =
      _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(t + channels)));
  const __m512i c = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(b)));
  const __m512i d =
      _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(b + channels)));
  const __m512i lo = _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(a, r), w.top),
                                      _mm512_madd_epi16(_mm512_unpacklo_epi16(c, d), w.bottom));
  const __m512i hi = _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(a, r), w.top),
                                      _mm512_madd_epi16(_mm512_unpackhi_epi16(c, d), w.bottom));
  // The all-lanes masked forms: GCC 12's plain ones start from an undefined
  // vector and warn about it.
  return _mm512_packs_epi32(
      _mm512_maskz_sra_epi32(0xFFFF, _mm512_add_epi32(lo, w.rounding), w.shift),
      _mm512_maskz_sra_epi32(0xFFFF, _mm512_add_epi32(hi, w.rounding), w.shift));
}

// 64 outputs a step.
__attribute__((target("avx512f,avx512bw"))) int32_t MixRowAvx512(const uint8_t *top,
                                                                 const uint8_t *bottom,
                                                                 uint8_t *out, int32_t count,
                                                                 int32_t channels,
                                                                 const IntMix &m) {
  const Avx512Weights w{_mm512_set1_epi32(WeightPair(m.w00, m.w01)),
                        _mm512_set1_epi32(WeightPair(m.w10, m.w11)), _mm512_set1_epi32(m.rounding),
                        _mm_cvtsi32_si128(m.shift)};
  const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
  int32_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m512i bytes =
        _mm512_packus_epi16(MixWords32(top + i, bottom + i, channels, w),
                            MixWords32(top + i + 32, bottom + i + 32, channels, w));
    _mm512_storeu_si512(out + i, _mm512_maskz_permutexvar_epi64(0xFF, order, bytes));
  }
  return i;
}
#endif

// True when writing out[0, count) cannot change a source byte the row
// reads, so outputs may be worked out twice.
bool OutsideSource(const uint8_t *top, const uint8_t *bottom, const uint8_t *out, int32_t count,
                   int32_t channels) {
  auto apart = [&](const uint8_t *row) {
    return out + count <= row || row + count + channels <= out;
  };
  return apart(top) && apart(bottom);
}

template <int Channels>
void MixRow8u(MixForm form, const uint8_t *top, const uint8_t *bottom, uint8_t *out, int32_t count,
              const IntMix &w) {
  int32_t done = 0;
#if defined(PRIM_HAVE_AVX2_PATHS)
  using Kernel =
      int32_t (*)(const uint8_t *, const uint8_t *, uint8_t *, int32_t, int32_t, const IntMix &);
  const Kernel kernel = form == MixForm::kAvx512 ? MixRowAvx512
                        : form == MixForm::kAvx2 ? MixRowAvx2
                                                 : nullptr;
  if (kernel) {
    done = kernel(top, bottom, out, count, Channels, w);
    // A tail shorter than a block: one more block ending at the row's end,
    // over outputs already made (the same values again), when the source
    // is elsewhere.
    const int32_t block = form == MixForm::kAvx512 ? 64 : 32;
    if (done < count && count >= block && OutsideSource(top, bottom, out, count, Channels)) {
      const int32_t start = count - block;
      kernel(top + start, bottom + start, out + start, block, Channels, w);
      done = count;
    }
  }
#else
  (void)form;
#endif
  MixRow<Channels>(top + done, bottom + done, out + done, count - done, w);
}

}  // namespace

bool MixFormAvailable(MixForm form) {
#if defined(PRIM_HAVE_AVX2_PATHS)
  if (form == MixForm::kAvx512) return detail::ProcessorForm() == detail::Form::kAvx512;
  if (form == MixForm::kAvx2) return detail::HasAvx2();
#endif
  return form == MixForm::kPlain;
}

MixForm BestMixForm() {
  for (MixForm form : {MixForm::kAvx512, MixForm::kAvx2})
    if (MixFormAvailable(form)) return form;
  return MixForm::kPlain;
}

template <int Channels>
void MixPlain8u(MixForm form, const uint8_t *src, int32_t srcStep, uint8_t *dst, int32_t dstStep,
                TSizei size, const IntMix &w) {
  for (int32_t y = 0; y < size.height; ++y)
    MixRow8u<Channels>(form, detail::RowAt(src, y, srcStep), detail::RowAt(src, y + 1, srcStep),
                       detail::RowAt(dst, y, dstStep), size.width * Channels, w);
}

template void MixPlain8u<1>(MixForm, const uint8_t *, int32_t, uint8_t *, int32_t, TSizei,
                            const IntMix &);
template void MixPlain8u<4>(MixForm, const uint8_t *, int32_t, uint8_t *, int32_t, TSizei,
                            const IntMix &);

}  // namespace prim::shift

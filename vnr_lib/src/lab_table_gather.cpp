// ConvertRgbaByTable by vector gathers: 8 (AVX2) or 16 (AVX-512) pixels a
// step, each pixel's entry read as one 32-bit word at 3 x its colour bytes,
// its low three bytes joined to the pixel's alpha byte: the word form's
// operations, lane by lane. The tail runs the word form.
#include "lab_tables.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VNR_HAVE_GATHER_FORMS 1
#endif

namespace vnr {
namespace {

#if defined(VNR_HAVE_GATHER_FORMS)
__attribute__((target("avx2"))) size_t GatherAvx2(const uint8_t *src, uint8_t *dst, size_t count,
                                                  const uint8_t *table) {
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  const int *base = reinterpret_cast<const int *>(table);
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + 4 * i));
    const __m256i index = _mm256_and_si256(px, colour);
    const __m256i offset = _mm256_add_epi32(index, _mm256_add_epi32(index, index));
    const __m256i entry = _mm256_i32gather_epi32(base, offset, 1);
    const __m256i out =
        _mm256_or_si256(_mm256_and_si256(entry, colour), _mm256_andnot_si256(colour, px));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + 4 * i), out);
  }
  return i;
}

__attribute__((target("avx512f"))) size_t GatherAvx512(const uint8_t *src, uint8_t *dst,
                                                       size_t count, const uint8_t *table) {
  const __m512i colour = _mm512_set1_epi32(0x00FFFFFF);
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512i px = _mm512_loadu_si512(src + 4 * i);
    const __m512i index = _mm512_and_si512(px, colour);
    const __m512i offset = _mm512_add_epi32(index, _mm512_add_epi32(index, index));
    // The all-lanes masked gather: GCC 12's plain one starts from an
    // undefined vector and warns about it.
    const __m512i entry =
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, offset, table, 1);
    // colour ? entry : px, bit by bit.
    _mm512_storeu_si512(dst + 4 * i, _mm512_ternarylogic_epi32(colour, entry, px, 0xCA));
  }
  return i;
}
#endif

}  // namespace

bool TableFormAvailable(TTableForm form) {
#if defined(VNR_HAVE_GATHER_FORMS)
  if (form == TTableForm::kAvx2) return __builtin_cpu_supports("avx2");
  if (form == TTableForm::kAvx512) return __builtin_cpu_supports("avx512f");
#endif
  return form == TTableForm::kWords;
}

void ConvertRgbaByTable(TTableForm form, const uint8_t *src, uint8_t *dst, size_t count,
                        const uint8_t *table) {
  size_t done = 0;
#if defined(VNR_HAVE_GATHER_FORMS)
  if (form == TTableForm::kAvx512)
    done = GatherAvx512(src, dst, count, table);
  else if (form == TTableForm::kAvx2)
    done = GatherAvx2(src, dst, count, table);
#else
  (void)form;
#endif
  ConvertRgbaByTableWords(src + 4 * done, dst + 4 * done, count - done, table);
}

void ConvertRgbaByTable(const uint8_t *src, uint8_t *dst, size_t count, const uint8_t *table) {
  static const TTableForm best = TableFormAvailable(TTableForm::kAvx512) ? TTableForm::kAvx512
                                 : TableFormAvailable(TTableForm::kAvx2) ? TTableForm::kAvx2
                                                                         : TTableForm::kWords;
  ConvertRgbaByTable(best, src, dst, count, table);
}

}  // namespace vnr

// Sixteen packed 3-byte pixels at a time with AVX-512: a masked load splits
// them into three vectors of sixteen 32-bit channel values (byte 0, 1 and 2
// of each pixel), and a masked store packs three such vectors back (each
// value's low byte). With n below 16 only the first n pixels' bytes are
// read or written, so a row's tail needs no copy.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// GCC 12 takes the "undefined" vectors inside the AVX-512 intrinsics for
// uninitialised variables wherever they are inlined; a false alarm.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#define PRIM_HAVE_AVX512_PATHS 1
#define PRIM_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")))

namespace prim::colour {

// Byte orders for the permutes: `split` gathers byte c of pixel i to
// 16 c + i, `join` puts it back to 3 i + c.
struct PixelByteOrder {
  uint8_t split[64], join[64];
};

constexpr PixelByteOrder MakePixelByteOrder() {
  PixelByteOrder o{};
  for (int k = 0; k < 64; ++k) {
    o.split[k] = static_cast<uint8_t>(k < 48 ? 3 * (k % 16) + k / 16 : k);
    o.join[k] = static_cast<uint8_t>(k < 48 ? 16 * (k % 3) + k / 3 : k);
  }
  return o;
}

inline constexpr PixelByteOrder kPixelByteOrder = MakePixelByteOrder();

// The bytes of the first n (1..16) pixels.
PRIM_AVX512 inline __mmask64 PixelBytesMask(int32_t n) {
  return n >= 16 ? (__mmask64{1} << 48) - 1 : (__mmask64{1} << (3 * n)) - 1;
}

PRIM_AVX512 inline void LoadPixels16(const uint8_t *s, int32_t n, __m512i channel[3]) {
  const __m512i bytes = _mm512_permutexvar_epi8(_mm512_loadu_si512(kPixelByteOrder.split),
                                                _mm512_maskz_loadu_epi8(PixelBytesMask(n), s));
  channel[0] = _mm512_cvtepu8_epi32(_mm512_castsi512_si128(bytes));
  channel[1] = _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(bytes, 1));
  channel[2] = _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(bytes, 2));
}

PRIM_AVX512 inline void StorePixels16(const __m512i channel[3], int32_t n, uint8_t *d) {
  __m512i bytes = _mm512_castsi128_si512(_mm512_cvtepi32_epi8(channel[0]));
  bytes = _mm512_inserti32x4(bytes, _mm512_cvtepi32_epi8(channel[1]), 1);
  bytes = _mm512_inserti32x4(bytes, _mm512_cvtepi32_epi8(channel[2]), 2);
  _mm512_mask_storeu_epi8(d, PixelBytesMask(n),
                          _mm512_permutexvar_epi8(_mm512_loadu_si512(kPixelByteOrder.join), bytes));
}

}  // namespace prim::colour

#endif

// The rotation eight output pixels a step, for three- and four-byte pixels
// on processors with AVX-512 (F, BW, DQ, VL and the byte permutes of VBMI):
// the shared steps (rotate_steps.h) on eight lanes. Inside the picture each
// lane's row of four taps is one 16-byte load, four lanes to a register,
// and one two-register byte permute puts a tap's channel of all eight lanes
// into doubles; near the edges each tap's eight pixels are read by one
// gather.
#include <immintrin.h>

#include "rotate_forms.h"

// Everything below, the shared steps included, is built for these
// instructions (in the forms GCC and Clang both honour); the form runs only
// where the processor has them.
#if defined(__clang__)
#pragma clang attribute push(                                                      \
    __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi"))), \
    apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")
// GCC 12's AVX-512 conversions start from a self-initialised "undefined"
// vector, which -Wmaybe-uninitialized reports once inlined; nothing here
// reads an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "rotate_steps.h"

namespace vsk {
namespace {

using namespace rotate_steps;
using Double = Lanes<8>::Double;
using Int = Lanes<8>::Int;

struct Ops {
  static Int Gather(const uint8_t *pixels, Int at) {
    return (Int)_mm256_i32gather_epi32(reinterpret_cast<const int *>(pixels), (__m256i)at, 1);
  }
  static Double ToDouble(Int i) { return (Double)_mm512_cvtepi32_pd((__m256i)i); }
  static Double Max(Double a, Double b) { return (Double)_mm512_max_pd((__m512d)a, (__m512d)b); }
  static Double Min(Double a, Double b) { return (Double)_mm512_min_pd((__m512d)a, (__m512d)b); }

  // Three-byte pixels packed together by one byte permute and written by
  // one store of 3 n bytes.
  static void Store(Int packed, int32_t n, uint8_t *out) {
    const __m256i order = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20,
                                           21, 22, 24, 25, 26, 28, 29, 30, 0, 0, 0, 0, 0, 0, 0, 0);
    _mm256_mask_storeu_epi8(out, (__mmask32{1} << (3 * n)) - 1,
                            _mm256_permutexvar_epi8(order, (__m256i)packed));
  }

  // The taps of a block whose lanes' columns all run x0 - 1 .. x0 + 2
  // unclamped and whose 16 bytes from the first column lie inside the
  // buffer: Row(r) loads those bytes of row r, lanes 0-3 into one register
  // and 4-7 into another, and Channel(tap, c) picks byte k bpp + c of every
  // lane into the lowest byte of its 64-bit lane, over the bytes of 2^52,
  // so that subtracting 2^52 gives the byte as a double exactly.
  template <int32_t bpp>
  struct RowTaps {
    static constexpr int32_t kRunBytes = 16;
    typedef long long Quads __attribute__((vector_size(64)));

    const uint8_t *pixels;
    const Int *rowAt;
    Int first;
    RowTaps(const uint8_t *p, const Int *rows, Int column)
        : pixels(p), rowAt(rows), first(column) {}

    struct TapOf {
      __m512i low, high;
      int32_t at;
    };
    struct RowOf {
      __m512i low, high;
      [[gnu::always_inline]] TapOf Tap(int k) const { return {low, high, k * bpp}; }
      [[gnu::always_inline]] static Double Channel(const TapOf &tap, int c) {
        constexpr long long kTwo52 = 0x4330000000000000LL;
        constexpr Quads kLanes = {kTwo52,      kTwo52 + 16, kTwo52 + 32, kTwo52 + 48,
                                  kTwo52 + 64, kTwo52 + 80, kTwo52 + 96, kTwo52 + 112};
        const Quads index = kLanes + (tap.at + c);
        const __m512i bits = _mm512_mask2_permutex2var_epi8(tap.low, (__m512i)index,
                                                            0x0101010101010101ULL, tap.high);
        return (Double)_mm512_sub_pd(_mm512_castsi512_pd(bits), _mm512_set1_pd(0x1p52));
      }
    };
    [[gnu::always_inline]] RowOf Row(int r) const {
      int32_t at[8];
      const Int offsets = rowAt[r] + first;
      std::memcpy(at, &offsets, sizeof at);
      const auto load = [&](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + at[i]));
      };
      const auto four = [&](int i) {
        const __m512i two = _mm512_inserti32x4(_mm512_castsi128_si512(load(i)), load(i + 1), 1);
        return _mm512_inserti32x4(_mm512_inserti32x4(two, load(i + 2), 2), load(i + 3), 3);
      };
      return {four(0), four(4)};
    }
  };
};

}  // namespace

void RotateRowsAvx512(const Image &src, const Turn &turn, int32_t y0, int32_t y1, uint8_t *out) {
  if (BytesPerPixel(src.mode) == 3)
    Rows<8, 3, Ops>(src, turn, y0, y1, out);
  else
    Rows<8, 4, Ops>(src, turn, y0, y1, out);
}

}  // namespace vsk

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

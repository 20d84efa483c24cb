// The rotation eight output pixels a step, for three- and four-byte pixels
// on processors with AVX-512 (F, BW, DQ, VL and the byte permutes of VBMI):
// the shared steps (rotate_steps.h) on eight lanes, each tap's eight pixels
// read by one gather.
#include <immintrin.h>

#include "rotate_forms.h"

// Everything below, the shared steps included, is built for these
// instructions (in the forms GCC and Clang both honour); the form runs only
// where the processor has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi"))), \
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

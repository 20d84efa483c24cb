// The rotation four output pixels a step, for three- and four-byte pixels
// on processors with AVX2: the shared steps (rotate_steps.h) on four lanes,
// each tap's four pixels read by one gather.
#include <immintrin.h>

#include "rotate_forms.h"

// Everything below, the shared steps included, is built for these
// instructions (in the forms GCC and Clang both honour); the form runs only
// where the processor has them.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "rotate_steps.h"

namespace vsk {
namespace {

using namespace rotate_steps;
using Double = Lanes<4>::Double;
using Int = Lanes<4>::Int;

struct Ops {
  static Int Gather(const uint8_t *pixels, Int at) {
    return (Int)_mm_i32gather_epi32(reinterpret_cast<const int *>(pixels), (__m128i)at, 1);
  }
  static Double ToDouble(Int i) { return (Double)_mm256_cvtepi32_pd((__m128i)i); }
  static Double Max(Double a, Double b) { return (Double)_mm256_max_pd((__m256d)a, (__m256d)b); }
  static Double Min(Double a, Double b) { return (Double)_mm256_min_pd((__m256d)a, (__m256d)b); }
};

}  // namespace

void RotateRowsAvx2(const Image &src, const Turn &turn, int32_t y0, int32_t y1, uint8_t *out) {
  if (BytesPerPixel(src.mode) == 3)
    Rows<4, 3, Ops>(src, turn, y0, y1, out);
  else
    Rows<4, 4, Ops>(src, turn, y0, y1, out);
}

}  // namespace vsk

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Column sums of signed 16-bit samples. Columns are taken in tiles so that
// a 64-bit accumulator per element stays on the stack while the rows are
// walked in memory order; no row count can overflow the accumulator.
#include "resize/sum_columns.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace prim::resize {
namespace {

constexpr int32_t kTile = 256;  // pixels summed per pass over the rows

int32_t LimitToInt32(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}

// Sums the first Computed channels of `count` pixels `stride` elements
// apart.
template <int32_t Computed>
void SumColumns(const int16_t *src, int32_t step, int32_t count, int32_t rows, int32_t *sums,
                int32_t stride) {
  const char *base = reinterpret_cast<const char *>(src);
  for (int32_t p0 = 0; p0 < count; p0 += kTile) {
    const int32_t pixels = std::min(kTile, count - p0);
    int64_t acc[kTile * Computed] = {};
    for (int32_t r = 0; r < rows; ++r) {
      const int16_t *row =
          reinterpret_cast<const int16_t *>(base + static_cast<std::ptrdiff_t>(r) * step) +
          static_cast<std::ptrdiff_t>(p0) * stride;
      for (int32_t p = 0; p < pixels; ++p) {
        for (int32_t ch = 0; ch < Computed; ++ch) {
          acc[p * Computed + ch] += row[p * stride + ch];
        }
      }
    }
    int32_t *out = sums + static_cast<std::ptrdiff_t>(p0) * Computed;
    for (int32_t e = 0; e < pixels * Computed; ++e) out[e] = LimitToInt32(acc[e]);
  }
}

}  // namespace

void SumColumns_16s_C1(const int16_t *src, int32_t step, int32_t count, int32_t rows,
                       int32_t *sums) {
  SumColumns<1>(src, step, count, rows, sums, 1);
}

void SumColumns_16s_C4(const int16_t *src, int32_t step, int32_t count, int32_t rows,
                       int32_t *sums) {
  SumColumns<4>(src, step, count, rows, sums, 4);
}

void SumColumns_16s_C3(const int16_t *src, int32_t step, int32_t count, int32_t rows, int32_t *sums,
                       int32_t pixelElements) {
  SumColumns<3>(src, step, count, rows, sums, pixelElements);
}

}  // namespace prim::resize

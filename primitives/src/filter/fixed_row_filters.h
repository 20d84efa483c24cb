// Fixed-kernel row filters of single-precision planes: central differences,
// Sobel and Scharr factors, second differences, box sums and the
// neighbour-sum / eight-times-centre pair, each once per border kind (the
// template argument). They write, like the Gaussian's horizontal pass, into
// rows named by a table of row pointers. They test nothing: rows >= 1 and a
// row of w = count + 1 (three taps) or count + 2 (five taps) pixels, with
// gapBytes between the end of one source row and the start of the next. The
// constant kind reads its value through borderValue; the other kinds ignore
// it. Sums are formed in the order of each kernel's expression.
#pragma once

#include <cstddef>
#include <cstdint>

#include "detail/border_index.h"

namespace prim::filter {

// e points at the centre value; e[-2] .. e[2] are border-extended.
struct DiffTaps {
  static constexpr int kTaps = 3;
  static float Apply(const float *e) { return e[1] - e[-1]; }
};
struct DiffNegTaps {
  static constexpr int kTaps = 3;
  static float Apply(const float *e) { return e[-1] - e[1]; }
};
struct ScharrTaps {
  static constexpr int kTaps = 3;
  static float Apply(const float *e) { return (e[1] + e[-1]) * 3.0f + e[0] * 10.0f; }
};
struct Sobel3Taps {
  static constexpr int kTaps = 3;
  static float Apply(const float *e) { return (e[1] + e[-1]) + (e[0] + e[0]); }
};
struct SecondDiff3Taps {
  static constexpr int kTaps = 3;
  static float Apply(const float *e) { return (e[1] + e[-1]) - (e[0] + e[0]); }
};
struct Box3Taps {
  static constexpr int kTaps = 3;
  static float Apply(const float *e) { return (e[1] + e[-1]) + e[0]; }
};
struct Sobel5Taps {
  static constexpr int kTaps = 5;
  static float Apply(const float *e) {
    return ((e[-2] + e[2]) + e[0] * 6.0f) + (e[-1] + e[1]) * 4.0f;
  }
};
struct SobelDiff5Taps {
  static constexpr int kTaps = 5;
  static float Apply(const float *e) { return (e[-2] - e[2]) + 2.0f * (e[-1] - e[1]); }
};
struct SecondDiff5Taps {
  static constexpr int kTaps = 5;
  static float Apply(const float *e) { return (e[-2] + e[2]) - (e[0] + e[0]); }
};
struct Box5Taps {
  static constexpr int kTaps = 5;
  static float Apply(const float *e) { return ((e[-2] + e[2]) + e[0]) + (e[-1] + e[1]); }
};

// Calls out(x, window) for every pixel of every row, window centred on x.
template <int Kind, int Taps, class Out>
void ForEachWindow(const float *src, int64_t width, int64_t rows, int64_t gapBytes,
                   const float *borderValue, Out out) {
  const float constant = Kind == 0 ? *borderValue : 0.0f;
  constexpr int kHalf = Taps / 2;
  const auto *row = src;
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t x = 0; x < width; ++x) {
      float window[5] = {};
      for (int t = -kHalf; t <= kHalf; ++t)
        window[2 + t] = detail::BorderValueAt(row, width, Kind, constant, x + t);
      out(r, x, window + 2);
    }
    row =
        reinterpret_cast<const float *>(reinterpret_cast<const uint8_t *>(row + width) + gapBytes);
  }
}

template <class K, int Kind>
void FixedRow(const float *src, float *const *dstRows, int64_t count, int64_t rows,
              int64_t gapBytes, const float *borderValue) {
  static_assert(Kind >= 0 && Kind <= (K::kTaps == 5 ? 4 : 3), "border kind of this kernel");
  ForEachWindow<Kind, K::kTaps>(
      src, count + K::kTaps / 2, rows, gapBytes, borderValue,
      [&](int64_t r, int64_t x, const float *e) { dstRows[r][x] = K::Apply(e); });
}

template <int Kind>
constexpr auto FixedRowDiff_32f_C1 = &FixedRow<DiffTaps, Kind>;
template <int Kind>
constexpr auto FixedRowDiffNeg_32f_C1 = &FixedRow<DiffNegTaps, Kind>;
template <int Kind>
constexpr auto FixedRowScharr_32f_C1 = &FixedRow<ScharrTaps, Kind>;
template <int Kind>
constexpr auto FixedRowSobel3_32f_C1 = &FixedRow<Sobel3Taps, Kind>;
template <int Kind>
constexpr auto FixedRowSecondDiff3_32f_C1 = &FixedRow<SecondDiff3Taps, Kind>;
template <int Kind>
constexpr auto FixedRowBox3_32f_C1 = &FixedRow<Box3Taps, Kind>;
template <int Kind>
constexpr auto FixedRowSobel5_32f_C1 = &FixedRow<Sobel5Taps, Kind>;
template <int Kind>
constexpr auto FixedRowSobelDiff5_32f_C1 = &FixedRow<SobelDiff5Taps, Kind>;
template <int Kind>
constexpr auto FixedRowSecondDiff5_32f_C1 = &FixedRow<SecondDiff5Taps, Kind>;
template <int Kind>
constexpr auto FixedRowBox5_32f_C1 = &FixedRow<Box5Taps, Kind>;

// Two outputs per source row: e(x - 1) + e(x + 1) into dstRows[r], and
// e(x) x 8 into the row offsetBytes beyond it.
template <int Kind>
void FixedRowNeighbourSumCentre8_32f_C1(const float *src, float *const *dstRows, int64_t count,
                                        int64_t rows, int64_t gapBytes, int64_t offsetBytes,
                                        const float *borderValue = nullptr) {
  static_assert(Kind >= 0 && Kind <= 3, "border kind of this kernel");
  ForEachWindow<Kind, 3>(
      src, count + 1, rows, gapBytes, borderValue, [&](int64_t r, int64_t x, const float *e) {
        float *first = dstRows[r];
        auto *second = reinterpret_cast<float *>(reinterpret_cast<uint8_t *>(first) + offsetBytes);
        first[x] = e[-1] + e[1];
        second[x] = e[0] * 8.0f;
      });
}

}  // namespace prim::filter

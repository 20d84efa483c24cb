// The Gaussian filter's work buffer: one caller-owned block holding the
// constant row, the weights, the intermediate rows, the two passes' work
// areas and the row-pointer table. Shared by the size query and the filter so
// the two cannot disagree.
#pragma once

#include <cstdint>

namespace prim::filter {

inline int64_t RoundUp(int64_t v, int64_t m) { return (v + m - 1) / m * m; }

struct GaussianLayout {
  int64_t rowFloats;     // P: intermediate row length, k + w rounded up to 4
  int64_t weightFloats;  // Q: k rounded up to 4
  int64_t constFloats;   // L: k + w rounded up to 8
  int64_t rowCount;      // h + k intermediate rows and table entries
  int64_t rowWorkBytes;  // horizontal pass work area
  int64_t colWorkBytes;  // vertical pass work area

  GaussianLayout(int32_t w, int32_t h, int32_t k)
      : rowFloats(RoundUp(int64_t{k} + w, 4)),
        weightFloats(RoundUp(k, 4)),
        constFloats(RoundUp(int64_t{k} + w, 8)),
        rowCount(int64_t{h} + k),
        rowWorkBytes(128 * int64_t{k} + 96),
        colWorkBytes(32) {}

  // Each region with the slack its alignment may cost: rows, weights and
  // constant row + 96, horizontal area + 32, vertical area + 32, table + 32.
  int64_t Bytes() const {
    return (4 * rowFloats * rowCount + 4 * weightFloats + 4 * constFloats + 96) +
           (rowWorkBytes + 32) + (colWorkBytes + 32) + (8 * rowCount + 32);
  }
};

// Addresses of the regions inside a block that starts at `buffer`.
struct GaussianRegions {
  float *constRow;
  float *weights;
  float *rows;  // rowCount rows of rowFloats floats
  uint8_t *rowWork;
  uint8_t *colWork;
  float **table;  // rowCount row pointers

  GaussianRegions(uint8_t *buffer, const GaussianLayout &l) {
    auto align = [](uintptr_t p, uintptr_t a) { return (p + a - 1) & ~(a - 1); };
    uintptr_t p = align(reinterpret_cast<uintptr_t>(buffer), 16);
    constRow = reinterpret_cast<float *>(p);
    p = align(p + 4 * l.constFloats, 16);
    weights = reinterpret_cast<float *>(p);
    p = align(p + 4 * l.weightFloats, 16);
    rows = reinterpret_cast<float *>(p);
    p = align(p + 4 * l.rowFloats * l.rowCount + 64, 16);
    rowWork = reinterpret_cast<uint8_t *>(p);
    p += l.rowWorkBytes;
    colWork = reinterpret_cast<uint8_t *>(p);
    p = align(p + l.colWorkBytes, 32);
    table = reinterpret_cast<float **>(p);
  }
};

}  // namespace prim::filter

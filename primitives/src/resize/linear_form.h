// The vector forms of the linear resize kernels, and the column table that
// their row passes read instead of gathering sample by sample.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prim::resize {

// The forms, widest last. kPlain runs on any processor and is the
// reference: the others give its results bit for bit, on the lanes of AVX2
// (kAvx2) or of AVX-512 with the byte permutes (kAvx512: F, BW, VBMI).
enum class LinearForm { kPlain, kAvx2, kAvx512 };

// True when the running processor has the instructions of a form.
bool LinearFormRuns(LinearForm form);

// The widest form the running processor has.
LinearForm WidestLinearForm();

// The column table of a linear one-channel 8u or 32f plan recast for a
// vector form. Result columns go in blocks of `block`; block b reads both
// samples of each of its columns from the `span` source elements starting
// at offset bases[b] from the ROI origin's column (the first column's left
// sample, or further left where that window would pass the image's right
// edge). Column j's left sample is at place p of its block's window and its
// right sample at p + 1. picks[j] holds p for 32f; for 8u it holds the byte
// shuffle that makes the pair two zero-extended words, the bytes p, 0x80,
// p + 1, 0x80 from the lowest (0x80 zeroes a byte). The first `blocks`
// blocks fit their windows; the columns after them take the plain form.
struct ColumnWindows {
  int32_t block = 0;
  int32_t span = 0;
  int32_t blocks = 0;
  std::ptrdiff_t *bases = nullptr;
  uint32_t *picks = nullptr;
};

}  // namespace prim::resize

// Column sums of signed 16-bit images: every column of a band of rows
// added down into one int32 per column (per channel of a pixel).
#pragma once

#include <cstdint>

namespace prim::resize {

// Adds `rows` rows of `count` signed 16-bit samples, row r starting at
// src + r x step bytes (step may be negative, for a bottom-up image, and
// must be a multiple of 2), and stores sums[i] = the sum of element i over
// the rows. A sum beyond the int32 range (more than 65536 rows) is limited
// to it. count < 1 writes nothing; rows < 1 stores zeros.
void SumColumns_16s_C1(const int16_t *src, int32_t step, int32_t count, int32_t rows,
                       int32_t *sums);

// The same for `count` pixels of four channels: four sums per pixel,
// sums[4p + ch].
void SumColumns_16s_C4(const int16_t *src, int32_t step, int32_t count, int32_t rows,
                       int32_t *sums);

// The same for the first three channels of `count` pixels that lie
// `pixelElements` (3 or 4) elements apart: sums[3p + ch] for ch = 0, 1, 2;
// the fourth element of a four-element pixel is not read.
void SumColumns_16s_C3(const int16_t *src, int32_t step, int32_t count, int32_t rows, int32_t *sums,
                       int32_t pixelElements);

}  // namespace prim::resize

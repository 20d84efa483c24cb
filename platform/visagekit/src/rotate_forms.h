// The forms the rotation is built in. Every form gives the bytes of the
// plain one (see rotate.cpp for the arithmetic); the rotation runs the
// widest the processor has, and tests hold each one it has to the plain
// statement of the arithmetic.
#pragma once

#include "image.h"
#include "resample_filters.h"

namespace vsk {

// kPlain: baseline x86-64, a pixel at a time; kAvx2: four pixels a step on
// processors with AVX2; kAvx512: eight pixels a step on processors with
// AVX-512 (F, BW, DQ, VL and the byte permutes of VBMI). The stepped forms
// take three- and four-byte images at least two pixels wide; the others
// run the plain code built for the form's instructions.
enum class RotateForm : int { kPlain = 0, kAvx2 = 1, kAvx512 = 2 };

// The widest form this processor runs (asked once).
RotateForm ProcessorRotateForm();

// Rotate (see geometry.h) computed by `form`, one the processor runs.
Image RotateWith(RotateForm form, const Image &src, double degrees, double cx, double cy);

// The plain form sampling with any filter, for measuring filters against
// each other: kRotateFilter gives Rotate's bytes. A filter of half-width s
// reads 2 ceil(s) pixels a side, its weights divided by their sum (the
// cubics as CubicWeights gives them).
Image RotateFiltered(Filter filter, const Image &src, double degrees, double cx, double cy);

// The turn as the rows use it: the angle's cosine and sine and the centre.
struct Turn {
  double cosA, sinA, cx, cy;
};

// Output rows [y0, y1) of a three- or four-byte image at least two pixels
// wide, in the stepped forms (rotate_avx2.cpp, rotate_avx512.cpp); `out`
// holds the whole image.
void RotateRowsAvx2(const Image &src, const Turn &turn, int32_t y0, int32_t y1, uint8_t *out);
void RotateRowsAvx512(const Image &src, const Turn &turn, int32_t y0, int32_t y1, uint8_t *out);

}  // namespace vsk

// The rotation's forms (resample_forms.h): the AVX2 and AVX-512 forms step
// over three- and four-byte images at least two pixels wide, four and eight
// pixels a step; the others run the plain code built for the form's
// instructions.
#pragma once

#include "image.h"
#include "resample_filters.h"
#include "resample_forms.h"

namespace vsk {

// Rotate (see geometry.h) computed by `form`, one the processor runs.
Image RotateWith(Form form, const Image &src, double degrees, double cx, double cy);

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

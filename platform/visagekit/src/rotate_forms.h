// The forms the rotation is built in. Every form gives the bytes of the
// plain one (see rotate.cpp for the arithmetic); the rotation runs the
// widest the processor has, and tests hold each one it has to the plain
// statement of the arithmetic.
#pragma once

#include "image.h"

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

// The stepped rows of a three- or four-byte image at least two pixels wide
// (rotate_avx2.cpp, rotate_avx512.cpp): `out` gets the image's size of
// bytes.
void RotateRowsAvx2(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out);
void RotateRowsAvx512(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out);

}  // namespace vsk

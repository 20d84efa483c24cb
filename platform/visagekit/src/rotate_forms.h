// The forms the rotation is built in. Every form gives the bytes of the
// plain one (see rotate.cpp for the arithmetic); the rotation runs the
// widest the processor has, and tests hold each one it has to the plain
// statement of the arithmetic.
#pragma once

#include "image.h"

namespace vsk {

// kPlain: baseline x86-64, a pixel at a time; kAvx2: the same code built for
// AVX2; kAvx512: eight pixels a step on processors with AVX-512 (F, BW, DQ,
// VL and the byte permutes of VBMI) for three- and four-byte pixels, the
// plain code built for AVX-512 for grey pixels.
enum class RotateForm : int { kPlain = 0, kAvx2 = 1, kAvx512 = 2 };

// The widest form this processor runs (asked once).
RotateForm ProcessorRotateForm();

// Rotate (see geometry.h) computed by `form`, one the processor runs.
Image RotateWith(RotateForm form, const Image &src, double degrees, double cx, double cy);

// The AVX-512 rows of a three- or four-byte image at least two pixels wide
// (rotate_avx512.cpp): `out` gets the image's size of bytes.
void RotateRowsAvx512(const Image &src, double cosA, double sinA, double cx, double cy, uint8_t *out);

}  // namespace vsk

// The forms the resize and the rotation are built in. Every form gives the
// bytes of the plain one; each runs the widest form the processor has, and
// tests hold each form it has to the plain statement of the arithmetic.
#pragma once

#include "image.h"
#include "resize_plan.h"

namespace vsk {

// kPlain: baseline x86-64; kAvx2: processors with AVX2; kAvx512: processors
// with AVX-512 (F, BW, DQ, VL and the byte permutes of VBMI).
enum class Form : int { kPlain = 0, kAvx2 = 1, kAvx512 = 2 };

// The widest form this processor runs (asked once).
Form ProcessorForm();

// Resize (see geometry.h) computed by `form`, one the processor runs: the
// same loops built for the form's instructions.
Image ResizeWith(Form form, const Image &src, int32_t width, int32_t height,
                 const ResizeFilters &filters = {});

}  // namespace vsk

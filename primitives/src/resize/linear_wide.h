// The AVX2 and AVX-512 forms of the linear passes for 8u and 32f. Each does
// a leading part of its row in the given form and returns how much of it
// (result columns or elements; 0 for the plain form); the caller finishes
// the rest with the plain pass of linear_math.h, whose results these give
// bit for bit: the same integer sums, the same float operations in the same
// order, lane by lane. The form must be one the processor has.
#pragma once

#include <cstdint>

#include "resize/resize_plan.h"

namespace prim::resize {

// Row passes of a one-channel source row over the plan's column windows
// (the blocks the windows serve).
int32_t LinearRowWide(LinearForm form, const uint8_t *row, const ResizePlan &plan, uint16_t *out);
int32_t LinearRowWide(LinearForm form, const float *row, const ResizePlan &plan, float *out);

// Column passes over `count` elements of two row buffers: the blend of
// every element with the row weight w, for layouts whose rows are one run
// of computed elements (all but AC4).
int32_t LinearColumnWide(LinearForm form, uint8_t *dst, int32_t count, uint16_t w,
                         const uint16_t *top, const uint16_t *bottom);
int32_t LinearColumnWide(LinearForm form, float *dst, int32_t count, float w, const float *top,
                         const float *bottom);

}  // namespace prim::resize

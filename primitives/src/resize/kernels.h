// The kernels of the resize engine by slot, and the table that ResizeGeneral
// selects from.
//
// Slots, with the element types of a group in the order 8u, 16u, 32f, 16s
// (cubic and Lanczos: 8u, 16u, 32f): 0-3 nearest C3/AC4; 4-7 nearest C1
// and planes; 8-11 nearest C4; 12-15 linear C3/AC4/C4; 16-19 linear C1;
// 20-23 weighted four-tap C3/AC4/C4; 24-27 weighted four-tap C1; 28-31
// weighted six-tap C3/AC4/C4; 32-35 weighted six-tap C1 (no selection
// reaches 20-35; a caller that supplies the weights calls them through
// ResizeKernelAt); 36-38 cubic C3/AC4/C4; 39-41
// cubic C1; 42-44 Lanczos C3/AC4/C4; 45-47 Lanczos C1.
#pragma once

#include "resize/kernel_support.h"

namespace prim::resize {

extern const ResizeKernel kNearestKernels[12];   // slots 0-11
extern const ResizeKernel kLinearKernels[8];     // slots 12-19
extern const ResizeKernel kWeightedKernels[16];  // slots 20-35
extern const ResizeKernel kCubicKernels[6];      // slots 36-41
extern const ResizeKernel kLanczosKernels[6];    // slots 42-47

// The weighted-tap drivers (slots 20-35) resize like the cubic drivers but
// take precomputed weights instead of fractions: result column j with
// source index k = plan.x.index[j] is w0 S(k - 1) + w1 S(k) + w2 S(k + 1)
// + w3 S(k + 2) with the four weights plan.x.weights4[4j ..] (four-tap),
// or the six taps k - 2 .. k + 3 with plan.x.weights6[6j ..] (six-tap),
// in single precision, the products added left to right; rows alike with
// plan.y.index and the row weights, over plan.rowBuffers (four or six
// float buffers of ComputedOf(form) x dstW floats at least). Integer
// types store trunc(v + 0.5000001), the addition in double, limited to
// the type's range; 32f stores v. A tap beyond the image (columns
// -roiX .. colsToEdge - 1, rows -roiY .. rowsToEdge - 1 from the ROI
// origin) reads the edge pixel, so no table reads outside the image. The
// plan's form picks C3, AC4 (fourth element neither read nor written) or
// C4 in the Cn slots.

constexpr int kResizeKernelSlots = 48;

// The slot of a plan: its interpolation, element type and form; planar
// images take the C1 slot of their type.
int32_t KernelSlot(const ResizePlan &plan);

// The kernel of a slot.
ResizeKernel ResizeKernelAt(int32_t slot);

}  // namespace prim::resize

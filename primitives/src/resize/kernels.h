// The kernels of the resize engine by slot, and the table that ResizeGeneral
// selects from.
//
// Slots, with the element types of a group in the order 8u, 16u, 32f, 16s
// (cubic and Lanczos: 8u, 16u, 32f): 0-3 nearest C3/AC4; 4-7 nearest C1
// and planes; 8-11 nearest C4; 12-15 linear C3/AC4/C4; 16-19 linear C1;
// 20-35 drivers with precomputed four- and six-tap weights, which no
// selection reaches and which are empty; 36-38 cubic C3/AC4/C4; 39-41
// cubic C1; 42-44 Lanczos C3/AC4/C4; 45-47 Lanczos C1.
#pragma once

#include "resize/kernel_support.h"

namespace prim::resize {

extern const ResizeKernel kNearestKernels[12];  // slots 0-11
extern const ResizeKernel kLinearKernels[8];    // slots 12-19
extern const ResizeKernel kCubicKernels[6];     // slots 36-41
extern const ResizeKernel kLanczosKernels[6];   // slots 42-47

constexpr int kResizeKernelSlots = 48;

// The slot of a plan: its interpolation, element type and form; planar
// images take the C1 slot of their type.
int32_t KernelSlot(const ResizePlan& plan);

// The kernel of a slot; null for the unreached slots 20-35.
ResizeKernel ResizeKernelAt(int32_t slot);

}  // namespace prim::resize

/*
 * Builds the 48-slot resize kernel table from the per-interpolation kernel arrays and maps a plan
 * to its slot; ResizeKernelAt builds the table once, on its first call.
 */
#include <array>

#include "resize/kernels.h"

namespace prim::resize {
namespace {

std::array<ResizeKernel, kResizeKernelSlots> MakeTable() {
  std::array<ResizeKernel, kResizeKernelSlots> table{};
  // The groups sit back to back: 12 nearest, 8 linear, 16 weighted, 6 cubic and 6 Lanczos fill all
  // 48 slots.
  for (int i = 0; i < 12; ++i) table[i] = kNearestKernels[i];
  for (int i = 0; i < 8; ++i) table[12 + i] = kLinearKernels[i];
  for (int i = 0; i < 16; ++i) table[20 + i] = kWeightedKernels[i];
  for (int i = 0; i < 6; ++i) table[36 + i] = kCubicKernels[i];
  for (int i = 0; i < 6; ++i) table[42 + i] = kLanczosKernels[i];
  return table;
}

}  // namespace

int32_t KernelSlot(const ResizePlan &plan) {
  const int32_t t = plan.elementType;
  // Planar plans take the C1 slot whatever their form; only nearest keeps C4 apart from C3/AC4.
  const bool c1 = plan.form == Form::kC1 || plan.planeCount > 0;
  const bool c4 = !c1 && plan.form == Form::kC4;
  switch (plan.interpolation) {
    case PRIM_INTERP_NEAREST:
      return t + (c1 ? 4 : c4 ? 8 : 0);
    case PRIM_INTERP_LINEAR:
      return 12 + t + (c1 ? 4 : 0);
    case PRIM_INTERP_CUBIC:
      return 36 + t + (c1 ? 3 : 0);
    default:
      // Any other interpolation lands in the Lanczos slots.
      return 42 + t + (c1 ? 3 : 0);
  }
}

ResizeKernel ResizeKernelAt(int32_t slot) {
  static const std::array<ResizeKernel, kResizeKernelSlots> table = MakeTable();
  return table[slot];
}

}  // namespace prim::resize

// Choosing the form of the linear passes, and recasting the column table
// into windows for the vector row passes.
#include <algorithm>

#include "detail/simd_rows.h"
#include "resize/resize_plan.h"

namespace prim::resize {
namespace {

// Result columns per block and source elements per window of a form. 8u
// windows are one shuffle's reach (16 bytes per 128-bit lane on AVX2, 32
// bytes for the AVX-512 byte permute); 32f windows are two loads of a
// vector's lanes, one element apart.
void WindowShape(LinearForm form, int32_t elementType, int32_t *block, int32_t *span) {
  const bool wide = form == LinearForm::kAvx512;
  *block = wide ? 16 : 8;
  *span = elementType == PRIM_ELEMENT_8U ? (wide ? 32 : 16) : *block + 1;
}

uint32_t Pick(int32_t elementType, int32_t p) {
  if (elementType != PRIM_ELEMENT_8U) return static_cast<uint32_t>(p);
  const uint32_t q = static_cast<uint32_t>(p);
  return q | 0x80u << 8 | (q + 1) << 16 | 0x80u << 24;
}

// Fills the windows of the leading blocks whose columns fit them: each
// window starts at its block's first left sample, moved left to end at the
// image's right edge where it would pass it (so no window reads beyond the
// image), and must hold every pair of its block.
void FillWindows(ResizePlan &plan) {
  ColumnWindows &w = plan.windows;
  w.blocks = 0;
  const int32_t imageWidth = plan.roiX + plan.colsToEdge;
  if (w.block == 0 || imageWidth < w.span) return;
  const int32_t lastBase = plan.colsToEdge - w.span;
  for (int32_t b = 0; b < plan.dstW / w.block; ++b) {
    const int32_t first = b * w.block;
    const int32_t base = std::min(plan.x.index[first], lastBase);
    for (int32_t j = first; j < first + w.block; ++j) {
      const int32_t p = plan.x.index[j] - base;
      if (p < 0 || p + 1 >= w.span) return;
      w.picks[j] = Pick(plan.elementType, p);
    }
    w.bases[b] = base;
    w.blocks = b + 1;
  }
}

// True when every Q14 weight of an 8u plan lies in 0..16384. Only shifted
// positions left of the image's first column give others (negative
// fractions); the plain sums then wrap where the vector sums would
// saturate, so such a plan stays plain.
bool WeightsInRange(const ResizePlan &plan) {
  for (int32_t j = 0; j < plan.dstW; ++j) {
    if (plan.x.weightsQ14[2 * j + 1] > 16384) return false;
  }
  for (int32_t i = 0; i < plan.dstH; ++i) {
    if (plan.y.weightsQ14[i] > 16384) return false;
  }
  return true;
}

}  // namespace

bool LinearFormRuns(LinearForm form) {
  switch (form) {
    case LinearForm::kPlain:
      return true;
    case LinearForm::kAvx2:
      return detail::HasAvx2();
    case LinearForm::kAvx512:
      return detail::HasAvx512Vbmi();
  }
  return false;
}

LinearForm WidestLinearForm() {
  return LinearFormRuns(LinearForm::kAvx512) ? LinearForm::kAvx512
         : LinearFormRuns(LinearForm::kAvx2) ? LinearForm::kAvx2
                                             : LinearForm::kPlain;
}

void PlanLinearForm(ResizePlan &plan, LinearForm form) {
  const bool vectorType =
      plan.elementType == PRIM_ELEMENT_8U || plan.elementType == PRIM_ELEMENT_32F;
  if (plan.interpolation != PRIM_INTERP_LINEAR || !vectorType) return;
  if (plan.elementType == PRIM_ELEMENT_8U && !WeightsInRange(plan)) form = LinearForm::kPlain;
  plan.linearForm = form;
  ColumnWindows &w = plan.windows;
  if (w.picks == nullptr) return;
  w.block = w.span = 0;
  if (form != LinearForm::kPlain) {
    WindowShape(form, plan.elementType, &w.block, &w.span);
  }
  FillWindows(plan);
}

}  // namespace prim::resize

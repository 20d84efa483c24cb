// Cubic resize: the four-point interpolating cubic (not Catmull-Rom),
// separable, a horizontal pass into float row buffers and a vertical pass
// over the buffers of source rows k - 1 .. k + 2. The plan's edge rule
// keeps all four taps inside the image, with fractions in [-1, 2].
#include "resize/column_taps.h"
#include "resize/kernels.h"

namespace prim::resize {
namespace {

// Horizontal pass of one source row (at the ROI origin's column).
template <class T, class F>
void CubicRow(const T *row, const ResizePlan &plan, float *out) {
  for (int32_t j = 0; j < plan.dstW; ++j) {
    const T *s = row + plan.x.offsets[j];
    const CubicFactors cubic(plan.x.fractions[j]);
    for (int n = 0; n < F::kComputed; ++n) {
      out[j * F::kComputed + n] =
          cubic(static_cast<float>(s[n - F::kStride]), static_cast<float>(s[n]),
                static_cast<float>(s[n + F::kStride]), static_cast<float>(s[n + 2 * F::kStride]));
    }
  }
}

template <class T, class F>
void Cubic(const KernelCall &c) {
  const ResizePlan &plan = *c.plan;
  WalkSeparable<4, float>(
      c, -1, [&](int64_t r, float *buffer) { CubicRow<T, F>(SourceRow<T>(c, r), plan, buffer); },
      [&](int32_t i, const float *const *rows) {
        CubicColumn<T, F>(DestinationRow<T>(c, i), plan.dstW, plan.y.fractions[i], rows);
      });
}

template <class T>
void CubicCn(const KernelCall &c) {
  WithForm(c.plan->form, [&]<class F>() { Cubic<T, F>(c); });
}

}  // namespace

const ResizeKernel kCubicKernels[6] = {
    CubicCn<uint8_t>,       CubicCn<uint16_t>,       CubicCn<float>,
    Cubic<uint8_t, FormC1>, Cubic<uint16_t, FormC1>, Cubic<float, FormC1>,
};

}  // namespace prim::resize

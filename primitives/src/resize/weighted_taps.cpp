// Weighted-tap resize: the separable scheme of the cubic and Lanczos
// drivers with the weights of every result column and row supplied by the
// caller, four taps k - 1 .. k + 2 or six taps k - 2 .. k + 3.
#include "resize/column_taps.h"
#include "resize/kernels.h"

namespace prim::resize {
namespace {

// The first tap relative to the source index, and the weight table of an
// axis, for a tap count.
template <int Taps>
constexpr int kFirstTap = -(Taps / 2 - 1);

template <int Taps>
const float *TapWeights(const AxisTables &axis) {
  if constexpr (Taps == 4) {
    return axis.weights4;
  } else {
    return axis.weights6;
  }
}

// Horizontal pass of one source row (at the ROI origin's column): per
// result column, the element offsets of its taps, clamped to the image,
// then per computed channel the weighted sum in tap order.
template <int Taps, class T, class F>
void RowTaps(const T *row, const ResizePlan &plan, float *out) {
  const int32_t first = -plan.roiX, last = plan.colsToEdge - 1;
  const float *weights = TapWeights<Taps>(plan.x);
  for (int32_t j = 0; j < plan.dstW; ++j) {
    const float *w = weights + static_cast<std::ptrdiff_t>(Taps) * j;
    std::ptrdiff_t tap[Taps];
    for (int i = 0; i < Taps; ++i) {
      int64_t col = static_cast<int64_t>(plan.x.index[j]) + kFirstTap<Taps> + i;
      col = col < first ? first : col > last ? last : col;
      tap[i] = static_cast<std::ptrdiff_t>(col) * F::kStride;
    }
    for (int n = 0; n < F::kComputed; ++n) {
      float v = static_cast<float>(row[tap[0] + n]) * w[0];
      for (int i = 1; i < Taps; ++i) {
        v += static_cast<float>(row[tap[i] + n]) * w[i];
      }
      out[j * F::kComputed + n] = v;
    }
  }
}

template <int Taps, class T, class F>
void Weighted(const KernelCall &c) {
  const ResizePlan &plan = *c.plan;
  const float *weights = TapWeights<Taps>(plan.y);
  WalkSeparable<Taps, float>(
      c, kFirstTap<Taps>,
      [&](int64_t r, float *buffer) { RowTaps<Taps, T, F>(SourceRow<T>(c, r), plan, buffer); },
      [&](int32_t i, const float *const *rows) {
        ColumnTaps<Taps, T, F>(DestinationRow<T>(c, i), plan.dstW,
                               weights + static_cast<std::ptrdiff_t>(Taps) * i, rows);
      });
}

template <int Taps, class T>
void WeightedCn(const KernelCall &c) {
  WithForm(c.plan->form, [&]<class F>() { Weighted<Taps, T, F>(c); });
}

}  // namespace

const ResizeKernel kWeightedKernels[16] = {
    WeightedCn<4, uint8_t>,       WeightedCn<4, uint16_t>,       WeightedCn<4, float>,
    WeightedCn<4, int16_t>,       Weighted<4, uint8_t, FormC1>,  Weighted<4, uint16_t, FormC1>,
    Weighted<4, float, FormC1>,   Weighted<4, int16_t, FormC1>,  WeightedCn<6, uint8_t>,
    WeightedCn<6, uint16_t>,      WeightedCn<6, float>,          WeightedCn<6, int16_t>,
    Weighted<6, uint8_t, FormC1>, Weighted<6, uint16_t, FormC1>, Weighted<6, float, FormC1>,
    Weighted<6, int16_t, FormC1>,
};

}  // namespace prim::resize

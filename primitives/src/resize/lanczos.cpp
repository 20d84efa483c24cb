// Lanczos resize, radius 3: six taps k - 2 .. k + 3 at unit spacing in
// each direction (the filter interpolates; it does not widen when
// reducing). Pixels outside the ROI but inside the image take part;
// beyond the image the edge pixel repeats. Rows beyond the image reuse the
// edge row's buffer; columns beyond it fold their weights onto the edge
// sample.
#include "resize/column_taps.h"
#include "resize/kernels.h"

namespace prim::resize {
namespace {

// Horizontal pass of one source row (at the ROI origin's column). An
// interior column sums its six products left to right. A column whose
// taps reach past an image edge adds the weights of the taps at or beyond
// that edge (in tap order) and multiplies the sum by the edge sample; the
// other products are summed in tap order and added to it.
template <class T, class F>
void LanczosRow(const T *row, const ResizePlan &plan, float *out) {
  const int32_t first = -plan.roiX, last = plan.colsToEdge - 1;
  for (int32_t j = 0; j < plan.dstW; ++j) {
    const int32_t k = plan.x.index[j];
    const float *w = plan.x.weights6 + 6 * j;
    const bool pastLeft = k - 2 < first, pastRight = k + 3 > last;
    for (int n = 0; n < F::kComputed; ++n) {
      auto sample = [&](int32_t col) {
        return static_cast<float>(row[static_cast<std::ptrdiff_t>(col) * F::kStride + n]);
      };
      float v;
      if (!pastLeft && !pastRight) {
        v = sample(k - 2) * w[0] + sample(k - 1) * w[1] + sample(k) * w[2] + sample(k + 1) * w[3] +
            sample(k + 2) * w[4] + sample(k + 3) * w[5];
      } else {
        const int32_t edge = pastLeft ? first : last;
        float edgeWeight = 0.0f, rest = 0.0f;
        bool restStarted = false;
        for (int i = 0; i < 6; ++i) {
          const int32_t col = k - 2 + i;
          if (pastLeft ? col <= edge : col >= edge) {
            edgeWeight += w[i];
          } else if (!restStarted) {
            rest = sample(col) * w[i];
            restStarted = true;
          } else {
            rest += sample(col) * w[i];
          }
        }
        v = edgeWeight * sample(edge) + rest;
      }
      out[j * F::kComputed + n] = v;
    }
  }
}

template <class T, class F>
void Lanczos(const KernelCall &c) {
  const ResizePlan &plan = *c.plan;
  WalkSeparable<6, float>(
      c, -2, [&](int64_t r, float *buffer) { LanczosRow<T, F>(SourceRow<T>(c, r), plan, buffer); },
      [&](int32_t i, const float *const *rows) {
        ColumnTaps<6, T, F>(DestinationRow<T>(c, i), plan.dstW, plan.y.weights6 + 6 * i, rows);
      });
}

template <class T>
void LanczosCn(const KernelCall &c) {
  WithForm(c.plan->form, [&]<class F>() { Lanczos<T, F>(c); });
}

}  // namespace

const ResizeKernel kLanczosKernels[6] = {
    LanczosCn<uint8_t>,       LanczosCn<uint16_t>,       LanczosCn<float>,
    Lanczos<uint8_t, FormC1>, Lanczos<uint16_t, FormC1>, Lanczos<float, FormC1>,
};

}  // namespace prim::resize

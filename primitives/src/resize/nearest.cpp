// Nearest-neighbour resize: each result pixel copies the source pixel at
// its table indices, element by element and bit for bit (float pixels are
// moved, not converted). 16s images share the 16u kernels.
#include "resize/kernels.h"

namespace prim::resize {
namespace {

template <class T, class F>
void Nearest(const KernelCall &c) {
  const ResizePlan &plan = *c.plan;
  for (int32_t i = 0; i < plan.dstH; ++i) {
    const T *src = SourceRow<T>(c, plan.y.index[i]);
    T *dst = DestinationRow<T>(c, i);
    for (int32_t j = 0; j < plan.dstW; ++j) {
      const T *s = src + plan.x.offsets[j];
      for (int n = 0; n < F::kComputed; ++n) dst[j * F::kStride + n] = s[n];
    }
  }
}

// The three-channel form: C3, or AC4 whose fourth element is not written.
template <class T>
void NearestC3(const KernelCall &c) {
  if (c.plan->form == Form::kAC4) {
    Nearest<T, FormAC4>(c);
  } else {
    Nearest<T, FormC3>(c);
  }
}

}  // namespace

const ResizeKernel kNearestKernels[12] = {
    NearestC3<uint8_t>,        NearestC3<uint16_t>,       NearestC3<float>,
    NearestC3<uint16_t>,       Nearest<uint8_t, FormC1>,  Nearest<uint16_t, FormC1>,
    Nearest<float, FormC1>,    Nearest<uint16_t, FormC1>, Nearest<uint8_t, FormC4>,
    Nearest<uint16_t, FormC4>, Nearest<float, FormC4>,    Nearest<uint16_t, FormC4>,
};

}  // namespace prim::resize

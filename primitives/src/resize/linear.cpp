// Linear resize: a horizontal pass of every needed source row into a row
// buffer, then per result row a vertical blend of the two buffered rows
// k and k + 1 (the arithmetic in linear_math.h). 8u and 32f run the passes
// in the plan's vector form where it applies.
#include <cstdint>
#include <type_traits>

#include "resize/kernels.h"
#include "resize/linear_math.h"
#include "resize/linear_wide.h"

namespace prim::resize {
namespace {

// Element types with vector forms of the passes.
template <class T>
constexpr bool kHasWideForms = std::is_same_v<T, uint8_t> || std::is_same_v<T, float>;

// Horizontal pass: the vector form where the plan has column windows, the
// plain pass for the columns after them.
template <class T, class F>
void FilterRow(const T *row, const ResizePlan &plan, typename LinearMath<T>::Buffer *out) {
  int32_t done = 0;
  if constexpr (kHasWideForms<T> && std::is_same_v<F, FormC1>) {
    done = LinearRowWide(plan.linearForm, row, plan, out);
  }
  LinearRow<T, F>(row, plan, out, done);
}

// Vertical pass: rows that are one run of computed elements go through the
// vector form, what it leaves through the plain one; AC4 rows skip every
// fourth element and stay plain.
template <class T, class F>
void BlendRows(T *dst, const ResizePlan &plan, typename LinearMath<T>::RowWeight w,
               const typename LinearMath<T>::Buffer *top,
               const typename LinearMath<T>::Buffer *bottom) {
  if constexpr (kHasWideForms<T> && F::kComputed == F::kStride) {
    const int32_t count = plan.dstW * F::kComputed;
    const int32_t done = LinearColumnWide(plan.linearForm, dst, count, w, top, bottom);
    LinearColumn<T, FormC1>(dst + done, count - done, w, top + done, bottom + done);
  } else {
    LinearColumn<T, F>(dst, plan.dstW, w, top, bottom);
  }
}

template <class T, class F>
void Linear(const KernelCall &c) {
  using B = typename LinearMath<T>::Buffer;
  const ResizePlan &plan = *c.plan;
  WalkSeparable<2, B>(
      c, 0, [&](int64_t r, B *buffer) { FilterRow<T, F>(SourceRow<T>(c, r), plan, buffer); },
      [&](int32_t i, const B *const *rows) {
        typename LinearMath<T>::RowWeight w;
        if constexpr (std::is_floating_point_v<T>) {
          w = plan.y.fractions[i];
        } else {
          w = plan.y.weightsQ14[i];
        }
        BlendRows<T, F>(DestinationRow<T>(c, i), plan, w, rows[0], rows[1]);
      });
}

// The interleaved forms C3, AC4 and C4 share one slot per type.
template <class T>
void LinearCn(const KernelCall &c) {
  WithForm(c.plan->form, [&]<class F>() { Linear<T, F>(c); });
}

}  // namespace

const ResizeKernel kLinearKernels[8] = {
    LinearCn<uint8_t>,     LinearCn<uint16_t>,      LinearCn<float>,
    LinearCn<int16_t>,     Linear<uint8_t, FormC1>, Linear<uint16_t, FormC1>,
    Linear<float, FormC1>, Linear<int16_t, FormC1>,
};

}  // namespace prim::resize

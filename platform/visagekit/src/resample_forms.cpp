// The processor's widest form, asked once.
#include "resample_forms.h"

namespace vsk {

Form ProcessorForm() {
  // The static is set on the first call only, so later calls return the cached form.
  static const Form form = [] {
    // All five extensions are needed for the widest form; lacking any one falls back to AVX2.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512vbmi"))
      return Form::kAvx512;
    return __builtin_cpu_supports("avx2") ? Form::kAvx2 : Form::kPlain;
  }();
  return form;
}

}  // namespace vsk

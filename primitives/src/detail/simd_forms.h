// The vector forms a kernel may be built in, narrowest first, and the widest
// one this processor runs. A kernel with several forms runs the widest one
// allowed; every form gives the bits of the plain one. Tests lower the
// allowance to hold each narrower form to the plain reference too.
#pragma once

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PRIM_HAVE_AVX2_PATHS 1
#endif

namespace prim::detail {

// kPlain: baseline x86-64 (SSE2); kAvx2: 32-byte vectors; kAvx512: 64-byte
// vectors with byte and word lanes (AVX-512 F and BW).
enum class Form : int { kPlain = 0, kAvx2 = 1, kAvx512 = 2 };

// The widest form the processor runs (asked once).
inline Form ProcessorForm() {
#if defined(PRIM_HAVE_AVX2_PATHS)
  static const Form form = [] {
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
      return Form::kAvx512;
    return __builtin_cpu_supports("avx2") ? Form::kAvx2 : Form::kPlain;
  }();
  return form;
#else
  return Form::kPlain;
#endif
}

// True when the processor runs the AVX-512 parts the byte-permute kernels
// use besides F and BW: DQ, VL and VBMI (asked once). Those kernels have
// their own form tables and run where this holds.
inline bool HasAvx512Vbmi() {
#if defined(PRIM_HAVE_AVX2_PATHS)
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512dq") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
#else
  return false;
#endif
}

inline std::atomic<int> &FormCeiling() {
  static std::atomic<int> ceiling{static_cast<int>(Form::kAvx512)};
  return ceiling;
}

// The form kernels run: the processor's widest, unless a test lowered it.
inline Form WidestForm() {
  return static_cast<Form>(
      std::min(static_cast<int>(ProcessorForm()), FormCeiling().load(std::memory_order_relaxed)));
}

// Test hook: no kernel runs a form wider than `ceiling` until it is raised.
inline void LimitForms(Form ceiling) {
  FormCeiling().store(static_cast<int>(ceiling), std::memory_order_relaxed);
}

// The forms this processor runs, for tests that try each one.
inline int FormCount() { return static_cast<int>(ProcessorForm()) + 1; }

}  // namespace prim::detail

// Calls an effect makes into the host must not throw into the effect's
// frames: Guard<F> is F with every exception (above all a failed
// allocation) turned into a failure code, by default
// PF_Err_INTERNAL_STRUCT_DAMAGED. Every callback and suite table of the host
// holds guarded functions.
#pragma once

#include "effect_host/effect_api.h"

namespace mqhost {

template <auto F, auto OnFailure>
struct Guarded;

template <typename R, typename... Args, R (*F)(Args...), auto OnFailure>
struct Guarded<F, OnFailure> {
  static R Call(Args... args) noexcept {
    try {
      return F(args...);
    } catch (...) {
      return OnFailure;
    }
  }
};

template <auto F, auto OnFailure = PF_Err_INTERNAL_STRUCT_DAMAGED>
inline constexpr auto Guard = &Guarded<F, OnFailure>::Call;

}  // namespace mqhost

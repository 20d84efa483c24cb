// Runs an export's body so that no C++ exception leaves the library.
#pragma once

#include <cstdint>

#include "sculptlib/sculptlib.h"

namespace sculpt {

template <typename Body>
int32_t Guarded(Body &&body) noexcept {
  try {
    return body();
  } catch (...) {
    return SCULPT_ERR_INTERNAL;
  }
}

}  // namespace sculpt

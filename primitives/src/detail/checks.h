// Named precondition checks shared by every entry, so that each failure
// reads the same everywhere. Each returns PRIM_OK or the one status code
// its condition stands for; an entry calls them in its own fixed order
// and returns the first failure.
#pragma once

#include <cmath>
#include <initializer_list>

#include "primitives/core.h"

namespace prim::detail {

// Every pointer given must be non-null.
inline int32_t CheckNotNull(std::initializer_list<const void *> pointers) {
  for (const void *p : pointers) {
    if (p == nullptr) return PRIM_NULL_POINTER;
  }
  return PRIM_OK;
}

// Both sides of a size must be at least 1.
inline int32_t CheckSize(TSizei size) {
  return size.width < 1 || size.height < 1 ? PRIM_BAD_SIZE : PRIM_OK;
}

// A length (element count) must be at least 1.
inline int32_t CheckLength(int32_t length) { return length < 1 ? PRIM_BAD_SIZE : PRIM_OK; }

// Every row step given must be at least 1 byte.
inline int32_t CheckStepsPositive(std::initializer_list<int32_t> steps) {
  for (int32_t s : steps) {
    if (s < 1) return PRIM_BAD_STEP;
  }
  return PRIM_OK;
}

// A resize factor must be a finite number above 0; NaN and infinities are
// rejected here so that no later conversion ever sees them.
inline int32_t CheckFactor(double factor) {
  return std::isfinite(factor) && factor > 0.0 ? PRIM_OK : PRIM_BAD_RESIZE_FACTOR;
}

}  // namespace prim::detail

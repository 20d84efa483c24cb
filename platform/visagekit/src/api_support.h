// Shared steps of the exported calls: the exception fence and the named
// argument checks, so that every call reports the same fault the same way.
#pragma once

#include <cmath>
#include <memory>
#include <new>

#include "image_table.h"

namespace vsk {

// Runs `body` and turns any exception into a status: no C++ exception leaves
// an export.
template <class Body>
int32_t Guarded(Body &&body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc &) {
    return VSK_ERR_OUT_OF_MEMORY;
  } catch (...) {
    return VSK_ERR_BAD_ARGUMENT;
  }
}

// Looks `handle` up; VSK_ERR_BAD_HANDLE when the table does not hold it.
inline int32_t Lookup(VSK_IMAGEHANDLE handle, std::shared_ptr<Image> &image) {
  image = FindImage(handle);
  return image ? VSK_OK : VSK_ERR_BAD_HANDLE;
}

inline bool Finite(double v) { return std::isfinite(v); }

// Replaces the contents of the image behind `dst` with `result`.
inline int32_t StoreResult(VSK_IMAGEHANDLE dst, Image result) {
  std::shared_ptr<Image> target;
  if (int32_t status = Lookup(dst, target); status != VSK_OK) return status;
  *target = std::move(result);
  return VSK_OK;
}

}  // namespace vsk

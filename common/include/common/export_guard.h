// Every export runs its body through Guarded, so no C++ exception ever
// crosses a library boundary: a failing face-library call inside an image
// wrapper (TFaceImageError) becomes that call's negative code, anything else
// (an allocation failure, mostly) the status -1.
#pragma once

#include <cstdint>

#include "common/face_image.h"

namespace common {

template <typename Body>
int32_t Guarded(Body body) noexcept {
  try {
    return body();
  } catch (const TFaceImageError &error) {
    return error.Code() < 0 ? error.Code() : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace common

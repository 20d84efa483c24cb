// Every export runs its body through Guarded, so no C++ exception ever
// crosses the library boundary: a failing face-library call inside an image
// wrapper (TFaceImageError) becomes that call's negative code, anything else
// (an allocation failure, mostly) the status -1.
#pragma once

#include <cstdint>

#include "face_image.h"

namespace puppet {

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

}  // namespace puppet

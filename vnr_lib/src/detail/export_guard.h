// Every export runs its body through Guarded, so no C++ exception (an
// allocation failure, mostly) ever crosses the library boundary: it becomes
// the status -1.
#pragma once

#include <cstdint>

namespace vnr {

template <typename Body>
int32_t Guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return -1;
  }
}

}  // namespace vnr

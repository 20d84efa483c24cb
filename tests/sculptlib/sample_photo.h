// The sample photo with its 66 feature points from the face library,
// detected once per test run.
#pragma once

#include <array>

#include "sculptlib/sculptlib.h"

namespace sculpt_test {

struct SamplePhoto {
  VSK_IMAGEHANDLE image = VSK_NO_IMAGE;  // VSK_NO_IMAGE when it could not be read
  std::array<TPointi, 66> points{};
};

// samples/astronaut.png and its points; the image lives to the end of the
// run and must not be freed.
const SamplePhoto &Sample();

}  // namespace sculpt_test

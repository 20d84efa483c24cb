// Compositing a rendered frame over white.
#pragma once

#include <cstdint>

#include "visagekit/visagekit.h"

namespace masquer {

// Composites the RGBA pixels of `image` over white in place: a pixel of
// alpha a < 255 gets, with t = a / 255 in 32-bit floats, each colour v
// replaced by the integer part of v t + (1 - t) 255, and alpha 255; opaque
// pixels stay. (255, 0, 0, 128) becomes (255, 126, 126, 255). The image
// keeps its handle and becomes RGBA. Returns 0 or the face library's code;
// an empty image is left as it is.
int32_t FlattenOnWhite(VSK_IMAGEHANDLE image);

}  // namespace masquer

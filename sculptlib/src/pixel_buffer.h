// The working pixel buffer of the renderer, the warp and the alpha steps:
// the one buffer the libraries share.
#pragma once

#include "common/pixel_buffer.h"
#include "sculptlib/sculptlib.h"

namespace sculpt {

using common::BytesPerPixel;
using common::LoadRawImage;
using common::StoreImage;
using common::TPixelBuffer;

}  // namespace sculpt

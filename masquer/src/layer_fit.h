// Fitting a captured layer image to a target size W x H.
//
// Bottom layer: an image wider than W or taller than H is scaled by one
// factor s = max(W / (w + 1e-5), H / (h + 1e-5)) so that it covers the
// target, then cut to (0, 0) - (W - 1, H - 1); only the part of the image
// that the cut shows is scaled, so any layer size the host allows fits. An
// image no larger than the target in both directions is used as it is.
// Top layer: an image larger than the target in either direction is
// replaced by an empty image; it is never scaled.
#pragma once

#include <cstdint>

#include "common/face_image.h"

namespace masquer {

common::TFaceImage FitBottomLayer(common::TFaceImage image, int32_t width, int32_t height);
common::TFaceImage FitTopLayer(common::TFaceImage image, int32_t width, int32_t height);

}  // namespace masquer

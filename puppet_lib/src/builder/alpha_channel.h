// Putting an alpha mask onto an avatar model's texture.
#pragma once

#include <cstdint>

#include "common/face_image.h"
#include "sculptlib/sculptlib.h"

namespace puppet {

// Warps the mask `alpha` (a 256 x 256 face frame with its 66 points
// `alphaPoints`) onto the texture's feature points and stores it as the
// texture's alpha. The mask is released on every path. Returns 0 or the
// first failing call's code; the texture is set only when all steps passed.
int32_t ApplyAlphaToTexture(TModelHandle model, common::TFaceImage alpha,
                            const TPointi *alphaPoints);

}  // namespace puppet

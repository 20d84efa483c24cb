// The alpha channel of a face texture, warped from a mask with known points.
#pragma once

#include <cstdint>

#include "sculptlib/sculptlib.h"

namespace sculpt {

// VSK_SetTextureAlphaChannel without the exception guard; same contract.
int32_t SetTextureAlphaChannel(VSK_IMAGEHANDLE texture, const TPointi *facePoints,
                               VSK_IMAGEHANDLE alpha, const TPointi *alphaPoints);

}  // namespace sculpt

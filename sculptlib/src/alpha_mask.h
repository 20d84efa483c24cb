// The alpha mask: an image's alpha channel levelled into a 256 x 256 face
// frame around its feature points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sculptlib/sculptlib.h"

namespace sculpt {

inline constexpr int32_t kAlphaFrameSize = 256;

// The body of VSK_LoadAlphaChannelImage with the grid capacity given:
// `outPoints` receives the grid's points (between 2 and maxPoints).
int32_t LoadAlphaChannelImage(VSK_IMAGEHANDLE *outImage, std::vector<TPointi> &outPoints,
                              const std::string &imageFile, const std::string &gridFile,
                              int32_t maxPoints);

}  // namespace sculpt

// The radial-basis image warp behind VSK_WarpImageRBF.
#pragma once

#include <cstdint>

#include "sculptlib/sculptlib.h"

namespace sculpt {

// Largest accepted w * w + h * h of a warped image: every squared distance
// between two of its pixels then stays inside the kernel table.
inline constexpr int64_t kMaxWarpSquaredDiagonal = 2097152;

// VSK_WarpImageRBF without the exception guard; same contract.
int32_t WarpImage(VSK_IMAGEHANDLE src, VSK_IMAGEHANDLE dst, const TPointi *srcPoints,
                  const TPointi *dstPoints, int32_t count, int32_t mode);

}  // namespace sculpt

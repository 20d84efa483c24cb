// Fitting loaded definitions to one avatar model (VSK_AdjustExpressionDefinition).
#pragma once

#include <cstdint>

#include "puppet_lib/puppet_lib.h"

namespace puppet {

// Warps `frame` (in and out; it keeps its handle and becomes `mode`) so that
// the flagged furrow points land on the model points: the landmarks i <
// count with flags[i] != 0, in index order, steer VSK_WarpImageRBF. A frame
// with no pixels is left alone. Results of the calls are not reported.
void WarpFurrowImage(VSK_IMAGEHANDLE frame, const TPointi *furrowPoints, const TPointi *modelPoints,
                     const int32_t *flags, VSK_IMAGEMODE mode, int32_t count);

}  // namespace puppet

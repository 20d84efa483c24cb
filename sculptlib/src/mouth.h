// The inner-mouth region: a fan of triangles that closes the mouth opening
// a little behind the lips, so the socket shows only through the opening.
#pragma once

#include "model.h"

namespace sculpt {

// Face-mesh vertices whose midpoint is the centre of the mouth opening.
inline constexpr int32_t kMouthCentreVertexA = 415;
inline constexpr int32_t kMouthCentreVertexB = 371;
// How far the fan lies behind the lips, in model units along z.
inline constexpr float kInnerMouthDepth = 0.13f;

// True when region 0 of `model` holds the mouth centre vertices and every
// vertex of `ring`.
bool CanBuildInnerMouth(const TModel &model, const std::vector<int32_t> &ring);

// Region 7 becomes one triangle per ring entry: ring vertex k, ring vertex
// k + 1 (wrapping to 0) and the mouth centre, each moved back by
// kInnerMouthDepth; stored as quads whose fourth corner repeats the third,
// with texture coordinates (0, 0). The model must have eight regions and
// pass CanBuildInnerMouth.
void BuildInnerMouthRegion(TModel &model, const std::vector<int32_t> &ring);

}  // namespace sculpt

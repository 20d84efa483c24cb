// Fitting a base head to the feature points of a face frame.
#pragma once

#include <array>
#include <vector>

#include "model.h"

namespace sculpt {

// Base head by mouth and smile: the index into the base-head table.
enum TExpressionClass : int32_t {
  CloseNeutral = 0,
  OpenNeutral = 1,
  CloseSmile = 2,
  OpenSmile = 3
};

using FeatureUv = std::array<TPointf, kFeaturePointCount>;

// Open when the v of points 61 and 64 differ by more than 0.02; smiling when
// v3 + v4 exceeds v61 + v64 by more than 0.02.
TExpressionClass ClassifyExpression(const FeatureUv &uv);

// The class after the flags: noSmile turns smiling classes into their
// neutral twins, then noOpenMouth turns open classes into closed ones.
TExpressionClass RestrictExpression(TExpressionClass e, bool noSmile, bool noOpenMouth);

// Least-squares scale s and shift t with s q + t ~ P.xy over the 66 points.
// targets[i] := (s q_i + t, P_i.z); textureScale := 1 / s; textureOffset :=
// -t / s (the inverse map from model x, y to texture coordinates).
struct PointAlignment {
  std::array<TVector3f, kFeaturePointCount> targets;
  float textureScale;
  TPointf textureOffset;
};
PointAlignment AlignPointSets(const std::array<TVector3f, kFeaturePointCount> &model,
                              const FeatureUv &uv);

// True when a base head's regions hold what a fit reads: five regions, the
// eye and face vertices of the point map, the socket rim, the lip
// vertices and at least one vertex in each teeth region.
bool BaseHeadFits(const std::vector<TRegion> &regions, const std::vector<int32_t> &pointVertexMap);
// BaseHeadFits for each loaded base head, with the loaded point map.
bool BaseHeadsFit();

// Builds the fitted regions, the warp, the eye-point region, points3D and
// the texture mapping from the 66 texture coordinates. BaseHeadsFit() must
// hold. Returns false when the warp's system could not be solved (the base
// head then stands unmoved, textured by the alignment).
bool FitModelToPhoto(TModel &model, const FeatureUv &uv, bool noSmile, bool noOpenMouth);

}  // namespace sculpt

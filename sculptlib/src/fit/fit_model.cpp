// The fit: a base head chosen by expression, 56 of its feature vertices
// moved onto the photo's points, the rest carried along by a 3D warp.
#include "fit/fit_model.h"

#include <algorithm>

#include "fit/region_ops.h"
#include "fit/socket.h"
#include "fit/teeth.h"
#include "mouth.h"
#include "state.h"

namespace sculpt {

namespace {

constexpr int32_t kFittedRegionCount = 8;
constexpr int32_t kBaseRegionCount = 5;
constexpr int32_t kEyePointRegion = 8;

// The eye points: their model point is an eye vertex and their target
// becomes a vertex of the eye-point region.
bool InEyeRegion1(int i) { return i == 0 || i == 29 || i == 30; }
bool InEyeRegion2(int i) { return i == 1 || i == 33 || i == 34; }
bool IsEyePoint(int i) { return InEyeRegion1(i) || InEyeRegion2(i); }
// Points that give no control pair: the eyes and four points whose base
// head vertex would pull the mesh out of shape.
bool LeftOutOfWarp(int i) { return IsEyePoint(i) || i == 2 || i == 22 || i == 43 || i == 44; }

int32_t RegionOfPoint(int i) {
  if (InEyeRegion1(i)) return SCULPT_REGION_EYE_1;
  if (InEyeRegion2(i)) return SCULPT_REGION_EYE_2;
  return SCULPT_REGION_FACE;
}

bool SetupModelWarp(TModel &model, const std::vector<TVector3f> &sources,
                    const std::vector<TVector3f> &targets, int32_t count) {
  TInterpolator3D &warp = model.warp;
  warp.Clear();
  for (int32_t k = 0; k < count; ++k) {
    const TVector3f &s = sources[k], &t = targets[k];
    warp.AddPoint(s.x, s.y, s.z, t.x - s.x, t.y - s.y, t.z - s.z);
  }
  return warp.Solve() != SolveResult::kFailed;
}

}  // namespace

bool BaseHeadFits(const std::vector<TRegion> &regions, const std::vector<int32_t> &pointVertexMap) {
  if (pointVertexMap.size() != size_t(kFeaturePointCount)) return false;
  if (regions.size() < size_t(kBaseRegionCount)) return false;
  const std::vector<TVector3f> &face = regions[SCULPT_REGION_FACE].vertices;
  for (int i = 0; i < kFeaturePointCount; ++i) {
    const int32_t v = pointVertexMap[i];
    if (v < 0 || size_t(v) >= regions[RegionOfPoint(i)].vertices.size()) return false;
  }
  return FaceCarriesSocketRim(face) && size_t(kTeethAnchorVertex) < face.size() &&
         size_t(kTeethFloorVertex) < face.size() &&
         !regions[SCULPT_REGION_UPPER_TEETH].vertices.empty() &&
         !regions[SCULPT_REGION_LOWER_TEETH].vertices.empty();
}

bool BaseHeadsFit() {
  const SculptState &state = State();
  return std::all_of(
      state.expressionBaseModels.begin(), state.expressionBaseModels.end(),
      [&](const auto &base) { return base && BaseHeadFits(base->regions, state.pointVertexMap); });
}

bool FitModelToPhoto(TModel &model, const FeatureUv &uv, bool noSmile, bool noOpenMouth) {
  const SculptState &state = State();
  // 1. Eight regions; an earlier fit's eye-point region goes.
  model.regions.resize(kFittedRegionCount);
  // 2. The base head by expression.
  const TExpressionClass e = RestrictExpression(ClassifyExpression(uv), noSmile, noOpenMouth);
  model.expressionIndex = e;
  const TModel &base = *state.expressionBaseModels[e];
  for (int32_t r = 0; r < kBaseRegionCount; ++r) model.regions[r].CopyMeshFrom(base.regions[r]);
  BuildSocketRegion(model);
  // 3. The model's own feature points.
  std::array<TVector3f, kFeaturePointCount> modelPoints;
  for (int i = 0; i < kFeaturePointCount; ++i) {
    const int32_t v = state.pointVertexMap[i];
    modelPoints[i] = model.regions[RegionOfPoint(i)].vertices[v];
    model.vertexOfPoint[i] = v;
  }
  const PointAlignment aligned = AlignPointSets(modelPoints, uv);
  // 4. Control pairs and the eye-point region.
  model.sourcePoints.assign(kFeaturePointCount, TVector3f{0, 0, 0});
  model.targetPoints.assign(kFeaturePointCount, TVector3f{0, 0, 0});
  model.regions.emplace_back();
  model.eyePointRegion = kEyePointRegion;
  model.controlPointCount = 0;
  std::vector<TVector3f> &eyePoints = model.regions[kEyePointRegion].vertices;
  for (int i = 0; i < kFeaturePointCount; ++i) {
    if (!LeftOutOfWarp(i)) {
      model.sourcePoints[model.controlPointCount] = modelPoints[i];
      model.targetPoints[model.controlPointCount] = aligned.targets[i];
      ++model.controlPointCount;
    } else if (IsEyePoint(i)) {
      eyePoints.push_back(aligned.targets[i]);
      model.vertexOfPoint[i] = static_cast<int32_t>(eyePoints.size() - 1);
    }
  }
  // 5. The warp moves face, eyes and socket; the teeth are placed apart.
  const bool solved =
      SetupModelWarp(model, model.sourcePoints, model.targetPoints, model.controlPointCount);
  for (int32_t r :
       {SCULPT_REGION_FACE, SCULPT_REGION_EYE_1, SCULPT_REGION_EYE_2, SCULPT_REGION_SOCKET}) {
    WarpRegion(model.regions[r], model.warp);
  }
  AdjustTeeth(model);
  for (int i = 0; i < kFeaturePointCount; ++i) {
    const int32_t r = IsEyePoint(i) ? kEyePointRegion : SCULPT_REGION_FACE;
    model.points3D[i] = model.regions[r].vertices[model.vertexOfPoint[i]];
  }
  // 6. Texture coordinates from the warped positions.
  const size_t mapped = model.teethFromPhoto ? model.regions.size() : SCULPT_REGION_EYE_2 + 1;
  for (size_t r = 0; r < mapped; ++r) {
    MapRegionTexture(model.regions[r], aligned.textureScale, aligned.textureOffset);
  }
  BuildInnerMouthRegion(model, state.innerMouthRing);
  return solved;
}

}  // namespace sculpt

// Projections of a model's vertices and feature points at the render size,
// with the library-wide perspective.
#include <cmath>

#include "export_guard.h"
#include "numeric.h"
#include "state.h"
#include "transform.h"

using namespace sculpt;

namespace {

// Pixel positions of every vertex of `region` (x right, y down measured as
// render height - window row).
std::vector<TPointi> ProjectRegion(const TModel &model, const TRegion &region) {
  const SculptState &state = State();
  const ModelTransforms transforms =
      BuildModelTransforms(model, state.globalPerspective, state.projectionDistance);
  const std::array<int32_t, 4> viewport = {0, 0, state.renderWidth - 1, state.renderHeight - 1};
  std::vector<TPointi> out;
  out.reserve(region.vertices.size());
  // A vertex on the camera plane keeps the previous vertex's position.
  float winX = 0, winY = 0, winZ = 0;
  for (const TVector3f &v : region.vertices) {
    ProjectPoint(v.x, v.y, v.z, transforms.modelView, transforms.projection, viewport, winX, winY,
                 winZ);
    out.push_back(
        TPointi{TruncToInt(winX), ClampToInt(int64_t{state.renderHeight} - TruncToInt(winY))});
  }
  return out;
}

// Region a feature point is carried by: the eye regions for the eye points
// (the eye-point region once fitted), region 0 for the rest.
int32_t RegionOfPoint(const TModel &model, int i) {
  const bool eye2 = i == 0 || i == 29 || i == 30, eye1 = i == 1 || i == 33 || i == 34;
  if (!eye1 && !eye2) return SCULPT_REGION_FACE;
  if (model.eyePointRegion != -1) return model.eyePointRegion;
  return eye2 ? SCULPT_REGION_EYE_2 : SCULPT_REGION_EYE_1;
}

int32_t Get2DProjection(const TModel &model, TPointi *out) {
  std::fill(out, out + kFeaturePointCount, TPointi{0, 0});
  std::vector<std::vector<TPointi>> projected(model.regions.size());
  for (size_t r = 0; r < model.regions.size(); ++r) {
    if (!model.regions[r].vertices.empty()) projected[r] = ProjectRegion(model, model.regions[r]);
  }
  const SculptState &state = State();
  const int32_t hw = TruncToInt(static_cast<float>(state.renderWidth) * 0.5f);
  const int32_t hh = TruncToInt(static_cast<float>(state.renderHeight) * 0.5f);
  std::array<TPointi, kFeaturePointCount> result;
  for (int i = 0; i < kFeaturePointCount; ++i) {
    const int32_t r = RegionOfPoint(model, i);
    const int32_t v = model.vertexOfPoint[i];
    if (!model.HasRegion(r) || v < 0 || static_cast<size_t>(v) >= projected[r].size()) {
      return SCULPT_ERR_MODEL_INCOMPLETE;
    }
    // A vertex far off the picture sits at the int32 limits: the offset is
    // formed wide and clamped back.
    result[i] = TPointi{ClampToInt(int64_t{projected[r][v].x} - hw),
                        ClampToInt(int64_t{projected[r][v].y} - hh)};
  }
  std::copy(result.begin(), result.end(), out);
  return SCULPT_OK;
}

}  // namespace

extern "C" {

SCULPT_API int32_t VSK_SetPerspective(float p) {
  // A p so close to 0 that 400 / p overflows is refused like 0 itself.
  const float distance = 400 / p;
  if (!std::isfinite(p) || p == 0 || !std::isfinite(distance)) return SCULPT_ERR_ARGUMENT;
  State().globalPerspective = p;
  State().projectionDistance = distance;
  return SCULPT_OK;
}

SCULPT_API int32_t VSK_ProjectModelVertices(TModelHandle model, int32_t region, TPointi *out) {
  return Guarded([&] {
    const TModel *m = FindModel(model);
    if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
    if (out == nullptr || !m->HasRegion(region)) return SCULPT_ERR_ARGUMENT;
    const std::vector<TPointi> points = ProjectRegion(*m, m->regions[region]);
    std::copy(points.begin(), points.end(), out);
    return SCULPT_OK;
  });
}

SCULPT_API int32_t VSK_GetModel2DProjection(TModelHandle model, TPointi *out) {
  return Guarded([&] {
    const TModel *m = FindModel(model);
    if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
    if (out == nullptr) return SCULPT_ERR_ARGUMENT;
    return Get2DProjection(*m, out);
  });
}

}  // extern "C"

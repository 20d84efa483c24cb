// Morphs (weighted deformation models added to a model's vertices) and the
// retargeting of deformation models onto a fitted face.
#include <algorithm>

#include "export_guard.h"
#include "fit/socket.h"
#include "state.h"

using namespace sculpt;

namespace {

// Re-attaches the socket to the face when the model has both.
void StitchSocketIfPresent(RegionVertexLists &lists) {
  // The socket is stitched only when the list reaches the socket region, that region has at least
  // kSocketVertexCount vertices, and the face carries the socket rim.
  if (lists.size() <= size_t(SCULPT_REGION_SOCKET)) return;
  if (lists[SCULPT_REGION_SOCKET].size() < kSocketVertexCount) return;
  if (!FaceCarriesSocketRim(lists[SCULPT_REGION_FACE])) return;
  StitchSocket(lists[SCULPT_REGION_FACE], lists[SCULPT_REGION_SOCKET]);
}

// Works on copies of both vertex lists and writes the target back in one step. Only regions that
// both models have are changed; in each one, weight times the morph vertex is added to the target
// vertex. Example: weight 0.5, d.x = 2, v.x = 1 gives 2; with a height value k = 0.5 it gives 1.5.
int32_t ApplyMorph(TModelHandle targetHandle, TModelHandle morphHandle, float weight,
                   const float *heightField) {
  TModel *target = FindModel(targetHandle);
  const TModel *morph = FindModel(morphHandle);
  if (target == nullptr || morph == nullptr) return SCULPT_ERR_BAD_HANDLE;
  RegionVertexLists t, m;
  VSK_GetModelVertices(*target, t);
  VSK_GetModelVertices(*morph, m);
  const size_t regions = std::min(t.size(), m.size());
  for (size_t r = 0; r < regions; ++r) {
    // Displacements past the target's own vertices have nothing to move.
    const size_t count = std::min(t[r].size(), m[r].size());
    // The height field scales region 0 only and is indexed by vertex, so it needs at least as many
    // entries as that region's vertex count.
    const bool weighted = heightField != nullptr && r == 0;
    for (size_t i = 0; i < count; ++i) {
      const TVector3f d = m[r][i];
      TVector3f &v = t[r][i];
      if (weighted) {
        const float k = heightField[i];
        v = TVector3f{weight * d.x * k + v.x, weight * d.y * k + v.y, weight * d.z * k + v.z};
      } else {
        v = TVector3f{weight * d.x + v.x, weight * d.y + v.y, weight * d.z + v.z};
      }
    }
  }
  // The stitch runs on the moved vertices, before they are stored.
  StitchSocketIfPresent(t);
  VSK_SetModelVertices(*target, std::move(t));
  return SCULPT_OK;
}

// Retargets a deformation model. For each region from face to eye 2, it adds the displacement to
// the base head of the model's expression class and maps the result through the model's warp. The
// stored displacement is then the mapped point minus the fitted vertex. Example: from.x = 1 and
// d.x = 0.2 give p.x = 1.2; if the warp yields 1.5 and fitted.x is 1.4, the new d.x is 0.1.
int32_t AdjustModelDeformation(TModelHandle modelHandle, TModelHandle deformationHandle) {
  const TModel *model = FindModel(modelHandle);
  TModel *deformation = FindModel(deformationHandle);
  if (model == nullptr || deformation == nullptr) return SCULPT_ERR_BAD_HANDLE;
  // The expression index selects the base head; an index out of range is rejected before any
  // lookup.
  if (model->expressionIndex < 0 || model->expressionIndex >= kExpressionClassCount) {
    return SCULPT_ERR_ARGUMENT;
  }
  const TModel *base = State().expressionBaseModels[model->expressionIndex].get();
  if (base == nullptr) return SCULPT_ERR_MODEL_INCOMPLETE;
  RegionVertexLists d;
  VSK_GetModelVertices(*deformation, d);
  for (int32_t r = SCULPT_REGION_FACE; r <= SCULPT_REGION_EYE_2 && size_t(r) < d.size(); ++r) {
    // The loop stops at the first region missing from either head, so later regions keep their
    // displacements unchanged.
    if (!model->HasRegion(r) || !base->HasRegion(r)) break;
    const std::vector<TVector3f> &from = base->regions[r].vertices;
    const std::vector<TVector3f> &fitted = model->regions[r].vertices;
    // Only displacements that both heads have a vertex for can be carried.
    const size_t count = std::min({d[r].size(), from.size(), fitted.size()});
    std::vector<TVector3f> p(count), q;
    for (size_t i = 0; i < count; ++i) {
      p[i] = TVector3f{from[i].x + d[r][i].x, from[i].y + d[r][i].y, from[i].z + d[r][i].z};
    }
    // q is read at the same indices as p, so Interpolate must return one point for each input
    // point; displacements past `count` are left as they were.
    model->warp.Interpolate(p, q);
    for (size_t i = 0; i < count; ++i) {
      d[r][i] = TVector3f{q[i].x - fitted[i].x, q[i].y - fitted[i].y, q[i].z - fitted[i].z};
    }
  }
  VSK_SetModelVertices(*deformation, std::move(d));
  return SCULPT_OK;
}

}  // namespace

extern "C" {

SCULPT_API int32_t VSK_ApplyMorphHField(TModelHandle target, TModelHandle morph, float weight,
                                        const float *heightField) {
  return Guarded([&] { return ApplyMorph(target, morph, weight, heightField); });
}

SCULPT_API int32_t VSK_ApplyMorph(TModelHandle target, TModelHandle morph, float weight) {
  return Guarded([&] { return ApplyMorph(target, morph, weight, nullptr); });
}

SCULPT_API int32_t VSK_AdjustModelDeformation(TModelHandle model, TModelHandle deformation) {
  return Guarded([&] { return AdjustModelDeformation(model, deformation); });
}
}

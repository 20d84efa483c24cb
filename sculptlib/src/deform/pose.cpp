// Setters of the pose, scale, perspective and deformation matrix that the
// renderer and the projections read.
#include "export_guard.h"
#include "state.h"

using namespace sculpt;

namespace {

// Runs `set` on the model of `handle`; SCULPT_ERR_BAD_HANDLE when there is none.
template <typename Set>
int32_t OnModel(TModelHandle handle, Set &&set) {
  TModel *model = FindModel(handle);
  if (model == nullptr) return SCULPT_ERR_BAD_HANDLE;
  set(*model);
  return SCULPT_OK;
}

}  // namespace

extern "C" {

SCULPT_API int32_t VSK_RotateModel(TModelHandle model, float a0, float a1, float a2) {
  return OnModel(model, [&](TModel &m) { m.angles = {a0, a1, a2}; });
}

SCULPT_API int32_t VSK_ScaleModel(TModelHandle model, float sx, float sy, float sz) {
  return OnModel(model, [&](TModel &m) { m.scales = {sx, sy, sz}; });
}

SCULPT_API int32_t VSK_SetModelPerspective(TModelHandle model, float p) {
  return OnModel(model, [&](TModel &m) { m.perspective = p; });
}

SCULPT_API int32_t VSK_SetDeformationMatrixElement(TModelHandle model, int32_t index, float value) {
  TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  if (index < 0 || index >= 16) return SCULPT_ERR_ARGUMENT;
  m->deformationMatrix[index] = value;
  return SCULPT_OK;
}
}

// Exports that create, copy and free models.
#include <algorithm>

#include "export_guard.h"
#include "state.h"

using namespace sculpt;

extern "C" {

// The handle is an index into the model table. The first empty slot is reused, otherwise one is
// appended, so a table of [A, empty, B] hands out 1. The teeth and socket images are the library's
// and are only referenced, not owned.
SCULPT_API int32_t VSK_InitModel(TModelHandle *out, int32_t noMask) {
  return Guarded([&] {
    if (out == nullptr) return SCULPT_ERR_ARGUMENT;
    SculptState &state = State();
    auto model = std::make_unique<TModel>(noMask != 0);
    model->lowerTeethImage = state.lowerTeethImage;
    model->upperTeethImage = state.upperTeethImage;
    model->socketImage = state.socketImage;
    auto &table = state.modelTable;
    auto slot = std::find(table.begin(), table.end(), nullptr);
    if (slot == table.end()) slot = table.insert(table.end(), nullptr);
    *slot = std::move(model);
    *out = static_cast<TModelHandle>(slot - table.begin());
    return SCULPT_OK;
  });
}

// Copying a model onto itself does nothing. The copy leaves out warp, the source and target
// points, controlPointCount, expressionIndex, perspective and each region's VRML data, so those
// keep dst's values.
SCULPT_API int32_t VSK_CopyModel(TModelHandle src, TModelHandle dst) {
  return Guarded([&] {
    const TModel *from = FindModel(src);
    TModel *to = FindModel(dst);
    if (from == nullptr || to == nullptr) return SCULPT_ERR_BAD_HANDLE;
    if (from == to) return SCULPT_OK;
    to->regions.resize(from->regions.size());
    for (size_t r = 0; r < from->regions.size(); ++r) to->regions[r].CopyMeshFrom(from->regions[r]);
    to->grid = from->grid;
    to->angles = from->angles;
    to->scales = from->scales;
    to->teethFromPhoto = from->teethFromPhoto;
    to->useMask = from->useMask;
    to->deformationMatrix = from->deformationMatrix;
    to->points3D = from->points3D;
    to->vertexOfPoint = from->vertexOfPoint;
    to->eyePointRegion = from->eyePointRegion;
    VSK_CopyImage(from->texture, to->texture);
    return SCULPT_OK;
  });
}

// Only the slot is emptied; the table keeps its length, so the same handle number can come back
// from the next VSK_InitModel.
SCULPT_API int32_t VSK_FreeModel(TModelHandle model) {
  return Guarded([&] {
    if (FindModel(model) == nullptr) return SCULPT_ERR_BAD_HANDLE;
    State().modelTable[model].reset();
    return SCULPT_OK;
  });
}

SCULPT_API int32_t VSK_SetModelMaskUsage(TModelHandle model, bool use) {
  TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  m->useMask = use;
  return SCULPT_OK;
}

SCULPT_API int32_t VSK_ChooseTeethTextures(TModelHandle model, bool fromPhoto) {
  TModel *m = FindModel(model);
  if (m == nullptr) return SCULPT_ERR_BAD_HANDLE;
  m->teethFromPhoto = fromPhoto;
  return SCULPT_OK;
}

// Does no work and always reports success.
SCULPT_API int32_t VSK_GetFaceExpression(void) { return SCULPT_OK; }

// Destroys every model and base head, so all handles given out before this call stop being valid.
SCULPT_API int32_t VSK_FinalizeSculpt(void) {
  SculptState &state = State();
  state.modelTable.clear();
  for (auto &base : state.expressionBaseModels) base.reset();
  return SCULPT_OK;
}

}  // extern "C"

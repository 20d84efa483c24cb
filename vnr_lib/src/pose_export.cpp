// Export: FP_FindFacePosition, the pose fit run on a head model of the
// head-model library.
#include "common/export_guard.h"
#include "pose_fit.h"
#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

using namespace vnr;

namespace {

// Copies the library's 66 points into the flat x, y, z layout even when the call fails; the
// zero-initialised array then passes zeros on. It returns the library's status, which FitPose does
// not check.
int32_t Get3DPoints(int32_t model, float xyz[66 * 3]) {
  TVector3f points[66] = {};
  const int32_t status = VSK_GetModel3DPoints(model, points);
  for (int i = 0; i < 66; ++i) {
    xyz[3 * i] = points[i].x;
    xyz[3 * i + 1] = points[i].y;
    xyz[3 * i + 2] = points[i].z;
  }
  return status;
}

int32_t SetMatrixElement(int32_t model, int32_t index, float value) {
  return VSK_SetDeformationMatrixElement(model, index, value);
}

int32_t Get2DProjection(int32_t model, TPointi points[66]) {
  return VSK_GetModel2DProjection(model, points);
}

// Binds the three library calls into TPoseModelOps so that FitPose reads and writes the real
// model.
constexpr TPoseModelOps kSculptlibOps = {Get3DPoints, SetMatrixElement, Get2DProjection};

}  // namespace

extern "C" {

int32_t FP_FindFacePosition(int32_t model, const TPointi detected[66], const TPointi target[66],
                            float *cX, float *cY, float *cZ, float *s, float *dX, float *dY,
                            float *dZ, float *tx, float *ty, float, bool fewPoints, bool mirror) {
  return common::Guarded([&] {
    // Any null pointer fails before FitPose runs, so no output is half written.
    if (!detected || !target || !cX || !cY || !cZ || !s || !dX || !dY || !dZ || !tx || !ty)
      return VNR_ERR_FAILED;
    // An unknown handle would otherwise be fitted on zeros and reported as done.
    int32_t regions = 0;
    // The region count is used only to check that the handle is valid.
    if (VSK_GetModelNumRegions(model, &regions) != SCULPT_OK) return VNR_ERR_FAILED;
    // fewPoints picks the six-point subset; otherwise the forty-point subset is used.
    const TPoseResult r = FitPose(kSculptlibOps, model, detected, target,
                                  fewPoints ? TPoseSubset::kSix : TPoseSubset::kForty, mirror);
    *cX = r.cX, *cY = r.cY, *cZ = r.cZ, *s = r.s;
    *dX = r.dX, *dY = r.dY, *dZ = r.dZ, *tx = r.tx, *ty = r.ty;
    return VNR_OK;
  });
}

}  // extern "C"

// VSK_AdjustExpressionDefinition: fits loaded definitions to one avatar
// model in two parallel loops. FitFurrowImages cuts each furrow image to the
// model's face frame, warps it onto the model's feature points, turns it into
// Lab and fades out the other half of one-sided muscles;
// AdjustEyelidDeformations retargets the eyelid deformation models onto the
// model. Each iteration touches only its own record's image or one model.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "common/export_guard.h"
#include "common/face_image.h"
#include "definitions/fit_definitions.h"
#include "definitions/muscle_record.h"
#include "sculptlib/sculptlib.h"
#include "vnr_lib/vnr_lib.h"

namespace puppet {

void WarpFurrowImage(VSK_IMAGEHANDLE frame, const TPointi *furrowPoints, const TPointi *modelPoints,
                     const int32_t *flags, VSK_IMAGEMODE mode, int32_t count) {
  int32_t width = 0;
  int32_t height = 0;
  VSK_GetImageWidth(frame, &width);
  VSK_GetImageHeight(frame, &height);
  if (width == 0 || height == 0) return;

  std::vector<TPointi> source;
  std::vector<TPointi> target;
  for (int32_t i = 0; i < count; ++i) {
    if (flags[i] == 0) continue;
    source.push_back(furrowPoints[i]);
    target.push_back(modelPoints[i]);
  }
  VSK_IMAGEHANDLE warped = VSK_NO_IMAGE;
  if (VSK_CreateEmptyImage(&warped) < 0) return;
  VSK_WarpImageRBF(frame, warped, source.data(), target.data(), static_cast<int32_t>(source.size()),
                   mode);
  VSK_CopyImage(warped, frame);
  VSK_FreeImage(warped);
}

namespace {

// One record of FitFurrowImages. A record without a furrow image has nothing
// to fit and is skipped, as is one whose image cannot be framed.
void FitFurrowImage(MuscleDefinition &record, const TPointi *modelGrid, int32_t width,
                    int32_t height) {
  if (!HasText(record.fnameFurrows) || record.furrowImage == VSK_NO_IMAGE) return;
  VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
  TPointi framePoints[VSK_FEATURE_POINT_COUNT] = {};
  if (VSK_ExtractFaceFrame(record.furrowImage, record.furrowGrid, &frame, framePoints, width,
                           height) < 0) {
    return;
  }
  std::copy(std::begin(framePoints), std::end(framePoints), record.furrowGrid);
  WarpFurrowImage(frame, record.furrowGrid, modelGrid, record.warpLandmarks, VSK_MODE_RGB24,
                  VSK_FEATURE_POINT_COUNT);
  VNR_RGBToLab_C4RI_buf(frame);
  const std::string_view name = FieldText(record.name);
  if (name.ends_with('L')) VNR_HalfImage(frame, 0);
  if (name.ends_with('R')) VNR_HalfImage(frame, 1);
  VSK_CopyImage(frame, record.furrowImage);
  VSK_FreeImage(frame);
}

// Few records hold a furrow image and they sit together, so the records are
// dealt out one by one.
void FitFurrowImages(MuscleDefinition *records, int32_t count, const TPointi *modelGrid,
                     int32_t width, int32_t height) {
#pragma omp parallel for schedule(static, 1)
  for (int32_t i = 0; i < count; ++i) {
    try {
      FitFurrowImage(records[i], modelGrid, width, height);
    } catch (...) {
      // Results inside the fit are not reported; an exception must not
      // leave the OpenMP region.
    }
  }
}

void AdjustEyelidDeformations(TModelHandle model, const MuscleDefinition *records, int32_t count) {
  std::vector<TModelHandle> eyelids;
  for (int32_t i = 0; i < count; ++i) {
    const MuscleDefinition &record = records[i];
    if (!NameContains(record, "Eyelid")) continue;
    if (HoldsModel(record.fnameDeformation, record.deformation))
      eyelids.push_back(record.deformation);
    if (HoldsModel(record.fnameDeformationNegative, record.deformationNegative)) {
      eyelids.push_back(record.deformationNegative);
    }
  }
  const int64_t total = static_cast<int64_t>(eyelids.size());
#pragma omp parallel for schedule(static, 1)
  for (int64_t i = 0; i < total; ++i) VSK_AdjustModelDeformation(model, eyelids[i]);
}

int32_t AdjustExpressionDefinition(TModelHandle model, void *definitions, int32_t count) {
  auto *records = static_cast<MuscleDefinition *>(definitions);
  if (records == nullptr || count < 0) count = 0;
  common::TFaceImage texture;
  VSK_GetModelTexture(model, texture.Handle());
  texture.RefreshSize();
  TPointi modelGrid[VSK_FEATURE_POINT_COUNT] = {};
  VSK_GetModelGrid(model, modelGrid);

  FitFurrowImages(records, count, modelGrid, texture.Width(), texture.Height());
  AdjustEyelidDeformations(model, records, count);
  return PUPPET_OK;
}

}  // namespace
}  // namespace puppet

extern "C" PUPPET_API int32_t VSK_AdjustExpressionDefinition(TModelHandle model, void *definitions,
                                                             int32_t count) {
  return common::Guarded(
      [&] { return puppet::AdjustExpressionDefinition(model, definitions, count); });
}

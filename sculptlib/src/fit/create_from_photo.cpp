// The fitting exports: a face photo and its feature points become a
// textured head model.
#include <algorithm>
#include <cmath>

#include "export_guard.h"
#include "face_frame.h"
#include "fit/fit_model.h"
#include "numeric.h"
#include "state.h"
#include "warp/texture_alpha.h"

namespace sculpt {

namespace {

constexpr int32_t kFaceFrameSize = 256;

int32_t PointsRead(int32_t pointSet) {
  if (pointSet == 1) return 62;
  if (pointSet == 2) return 40;
  return kFeaturePointCount;
}

bool PhotoHasPixels(VSK_IMAGEHANDLE photo) {
  int32_t w = 0, h = 0;
  VSK_GetImageWidth(photo, &w);
  VSK_GetImageHeight(photo, &h);
  return w > 0 && h > 0;
}

// Points may lie outside the photo (a face at its edge, points moved by
// hand): the frame's levelling clamps them into the image. Only positions
// no photo can come near are refused.
bool PointsUsable(const TPointi *points, int32_t n) {
  return std::all_of(points, points + n, [](TPointi p) {
    return PointUsable(TPointf{static_cast<float>(p.x), static_cast<float>(p.y)});
  });
}

int32_t CreateModelFromPhoto(TModelHandle handle, VSK_IMAGEHANDLE photo, const TPointi *points,
                             int32_t pointSet, float *outScale, bool noSmile, bool noOpenMouth) {
  TModel *model = FindModel(handle);
  if (model == nullptr) return SCULPT_ERR_BAD_HANDLE;
  const int32_t n = PointsRead(pointSet);
  if (points == nullptr || !PhotoHasPixels(photo) || !PointsUsable(points, n))
    return SCULPT_ERR_ARGUMENT;
  if (!BaseHeadsFit()) return SCULPT_ERR_MODEL_INCOMPLETE;

  // 1. The face frame; points the set does not carry stay at the origin.
  TGrid grid, onFrame;
  grid.points.assign(kFeaturePointCount, TPointf{0, 0});
  for (int32_t k = 0; k < n; ++k) {
    grid.points[k] = TPointf{static_cast<float>(points[k].x), static_cast<float>(points[k].y)};
  }
  VSK_IMAGEHANDLE frame = VSK_NO_IMAGE;
  int32_t status = ExtractFrame(photo, grid, &frame, onFrame, kFaceFrameSize, kFaceFrameSize);
  if (status != SCULPT_OK) return status;
  // 2. The mask becomes the frame's alpha.
  const SculptState &state = State();
  int32_t maskStatus = SCULPT_OK;
  if (model->useMask && state.alphaGrid.size() == size_t(kFeaturePointCount)) {
    TPointi framePoints[kFeaturePointCount];
    for (int k = 0; k < kFeaturePointCount; ++k) {
      framePoints[k] = TPointi{TruncToInt(onFrame.points[k].x), TruncToInt(onFrame.points[k].y)};
    }
    maskStatus =
        SetTextureAlphaChannel(frame, framePoints, state.alphaImage, state.alphaGrid.data());
    // A mask warp without a solution leaves the frame as it was: the fit
    // goes on and reports it at the end.
    if (maskStatus != SCULPT_ERR_SOLVER) status = maskStatus;
  }
  // 3. The frame becomes the texture.
  int32_t W = 0, H = 0;
  VSK_GetImageWidth(frame, &W);
  VSK_GetImageHeight(frame, &H);
  if (status == SCULPT_OK) status = VSK_CopyImage(frame, model->texture);
  VSK_FreeImage(frame);
  if (status != SCULPT_OK) return status;
  // 4. The fit on texture coordinates (v up).
  FeatureUv uv;
  for (int k = 0; k < kFeaturePointCount; ++k) {
    const TPointf p = onFrame.points[k];
    uv[k] = TPointf{p.x / static_cast<float>(W), 1.0f - p.y / static_cast<float>(H)};
  }
  const bool solved = FitModelToPhoto(*model, uv, noSmile, noOpenMouth);
  for (int k = 0; k < kFeaturePointCount; ++k) model->grid[k] = onFrame.points[k];
  if (outScale != nullptr) {
    *outScale = (model->points3D[1].x - model->points3D[0].x) /
                static_cast<float>(int64_t{points[1].x} - points[0].x);
  }
  return solved && maskStatus == SCULPT_OK ? SCULPT_OK : SCULPT_ERR_SOLVER;
}

}  // namespace

}  // namespace sculpt

using namespace sculpt;

extern "C" {

SCULPT_API int32_t VSK_CreateModelFromPhotoEx(TModelHandle model, VSK_IMAGEHANDLE photo,
                                              const TPointi *points, int32_t pointSet,
                                              float *outScale, bool noSmile, bool noOpenMouth) {
  return Guarded([&] {
    return CreateModelFromPhoto(model, photo, points, pointSet, outScale, noSmile, noOpenMouth);
  });
}

SCULPT_API int32_t VSK_CreateModelFromPhoto(TModelHandle model, VSK_IMAGEHANDLE photo,
                                            const TPointi *points, int32_t pointSet,
                                            float *outScale) {
  return Guarded(
      [&] { return CreateModelFromPhoto(model, photo, points, pointSet, outScale, false, false); });
}
}

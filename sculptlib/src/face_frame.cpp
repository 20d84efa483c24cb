#include "face_frame.h"

#include <cmath>

#include "export_guard.h"
#include "model.h"
#include "numeric.h"

namespace sculpt {

namespace {

// An image handle freed when it goes out of scope.
class ScopedImage {
 public:
  ScopedImage() = default;
  ~ScopedImage() { VSK_FreeImage(handle_); }
  ScopedImage(const ScopedImage &) = delete;
  ScopedImage &operator=(const ScopedImage &) = delete;
  int32_t Create() { return VSK_CreateEmptyImage(&handle_); }
  VSK_IMAGEHANDLE get() const { return handle_; }
  VSK_IMAGEHANDLE Release() {
    const VSK_IMAGEHANDLE h = handle_;
    handle_ = VSK_NO_IMAGE;
    return h;
  }

 private:
  VSK_IMAGEHANDLE handle_ = VSK_NO_IMAGE;
};

// Puts the kept pixels back into the borrowed source image, also when the
// extraction stops early.
class SourceRestorer {
 public:
  SourceRestorer(VSK_IMAGEHANDLE keep, VSK_IMAGEHANDLE source) : keep_(keep), source_(source) {}
  ~SourceRestorer() { VSK_CopyImage(keep_, source_); }
  SourceRestorer(const SourceRestorer &) = delete;
  SourceRestorer &operator=(const SourceRestorer &) = delete;

 private:
  VSK_IMAGEHANDLE keep_, source_;
};

constexpr double kPi = 3.1415926;  // the eye-line angle is measured with this value

}  // namespace

int32_t ExtractFrame(VSK_IMAGEHANDLE source, TGrid &grid, VSK_IMAGEHANDLE *frame, TGrid &outGrid,
                     int32_t W, int32_t H) {
  if (frame == nullptr || grid.points.size() < 2 || W < 1 || H < 1) return SCULPT_ERR_ARGUMENT;
  // 1. Source size; an unknown or empty image has no face to cut.
  int32_t sw = 0, sh = 0;
  int32_t status = VSK_GetImageWidth(source, &sw);
  if (status == VSK_OK) status = VSK_GetImageHeight(source, &sh);
  if (status != VSK_OK) return status;
  if (sw < 1 || sh < 1) return VSK_ERR_EMPTY_IMAGE;

  // 2. Eye line and eye midpoint.
  const TPointf a = grid.points[0], b = grid.points[1];
  const double angle = std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
  const double cx = (a.x + b.x) * 0.5, cy = (a.y + b.y) * 0.5;

  // 3. Keep the source and the points.
  ScopedImage kept;
  if ((status = kept.Create()) != VSK_OK) return status;
  if ((status = VSK_CopyImage(source, kept.get())) != VSK_OK) return status;
  const TGrid keptPoints = grid;
  SourceRestorer restore(kept.get(), source);
  struct PointRestorer {
    TGrid &grid;
    const TGrid &kept;
    ~PointRestorer() { grid.CopyFrom(kept); }
  } restorePoints{grid, keptPoints};

  // 4-5. Level the image and the points.
  if ((status = VSK_RotateImageCenter(kept.get(), -angle, cx, cy, source)) != VSK_OK) return status;
  grid.Rotate(TruncToInt(cx), TruncToInt(cy), sw, sh, static_cast<float>(-angle * kPi / 180));

  // 6-7. Face box, grown to the frame's aspect.
  FaceBox box = grid.GetFaceBox(sw, sh);
  if (W >= H) {
    const double bw = box.x2 - box.x1, f = (W + 0.4) / H, d = (bw * f - bw) / 2;
    box.x1 -= TruncToInt(std::floor(d));
    box.x2 += TruncToInt(std::ceil(d));
  } else {
    const double bh = box.y2 - box.y1, f = (H + 0.4) / W, d = (bh * f - bh) / 2;
    box.y1 -= TruncToInt(std::floor(d));
    box.y2 += TruncToInt(std::ceil(d));
  }

  // 8. Crop with border replication.
  ScopedImage crop;
  if ((status = crop.Create()) != VSK_OK) return status;
  status = VSK_CopyRectReplicateBorder(source, box.x1, box.y1, box.x2, box.y2, crop.get());
  if (status != VSK_OK) return status;
  int32_t cw = 0;
  if ((status = VSK_GetImageWidth(crop.get(), &cw)) != VSK_OK) return status;
  if (cw < 1) return VSK_ERR_EMPTY_IMAGE;

  // 9. Scale to the frame width.
  const double factor = (W + 0.4) / cw;
  ScopedImage scaled;
  if ((status = scaled.Create()) != VSK_OK) return status;
  if ((status = VSK_ResizeImage(crop.get(), factor, scaled.get())) != VSK_OK) return status;

  // 10. Exactly W x H: missing rows or columns repeat the scaled image's edge.
  ScopedImage result;
  if ((status = result.Create()) != VSK_OK) return status;
  status = VSK_CopyRectReplicateBorder(scaled.get(), 0, 0, W - 1, H - 1, result.get());
  if (status != VSK_OK) return status;

  // 11. Points on the frame.
  outGrid.CopyFrom(grid);
  outGrid.Translate(static_cast<float>(-box.x1), static_cast<float>(-box.y1));
  outGrid.Scale(static_cast<float>(factor));

  // 12. The source and the points are restored as the guards leave scope.
  *frame = result.Release();
  return SCULPT_OK;
}

}  // namespace sculpt

using namespace sculpt;

extern "C" SCULPT_API int32_t VSK_ExtractFaceFrame(VSK_IMAGEHANDLE src, const TPointi *points,
                                                   VSK_IMAGEHANDLE *outFrame, TPointi *outPoints,
                                                   int32_t width, int32_t height) {
  return Guarded([&] {
    if (points == nullptr || outFrame == nullptr || outPoints == nullptr)
      return SCULPT_ERR_ARGUMENT;
    TGrid grid;
    for (int i = 0; i < kFeaturePointCount; ++i) {
      grid.points.push_back(
          TPointf{static_cast<float>(points[i].x), static_cast<float>(points[i].y)});
    }
    TGrid onFrame;
    const int32_t status = ExtractFrame(src, grid, outFrame, onFrame, width, height);
    if (status != SCULPT_OK) return status;
    for (int i = 0; i < kFeaturePointCount; ++i) {
      outPoints[i] = TPointi{TruncToInt(onFrame.points[i].x), TruncToInt(onFrame.points[i].y)};
    }
    return SCULPT_OK;
  });
}

// Face detection and feature points.
#include <algorithm>

#include "api_support.h"
#include "face_detection.h"

using namespace vsk;

namespace {

// At most this many faces are copied out per call, however large the caller's buffer is.
constexpr int32_t kMaxFaces = 20;

// The image for a detection call: initialised library, known handle, pixels.
int32_t DetectionImage(VSK_IMAGEHANDLE handle, std::shared_ptr<Image> &image) {
  // The checks run in this order, so an uninitialised library reports VSK_ERR_NOT_INITIALIZED even
  // for an unknown handle, and a known handle without pixels gives VSK_ERR_EMPTY_IMAGE.
  if (!Initialized()) return VSK_ERR_NOT_INITIALIZED;
  if (int32_t status = Lookup(handle, image); status != VSK_OK) return status;
  return image->Empty() ? VSK_ERR_EMPTY_IMAGE : VSK_OK;
}

}  // namespace

extern "C" {

VSK_API int32_t VSK_DetectMultipleFaces(VSK_IMAGEHANDLE image, int32_t *count, TDetectedFace *faces,
                                        int32_t bufferBytes) {
  if (count == nullptr) return VSK_ERR_BAD_ARGUMENT;
  *count = 0;
  // Records that fit in the buffer, capped at kMaxFaces, with a negative size read as 0: bytes for
  // 2.5 records give room 2, and bytes for 50 give 20. By this point `*count` is already 0, so it
  // reads 0 on every later failure.
  const int32_t room =
      std::min<int32_t>(kMaxFaces, std::max(0, bufferBytes) / sizeof(TDetectedFace));
  if (faces == nullptr || room == 0) return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> source;
    if (int32_t status = DetectionImage(image, source); status != VSK_OK) return status;
    const std::vector<TDetectedFace> found = DetectFaces(*source, CurrentSettings());
    if (found.empty()) return VSK_ERR_NO_FACE;
    *count = std::min<int32_t>(room, static_cast<int32_t>(found.size()));
    // When more faces are found than fit, only the first `room` in DetectFaces' order are copied,
    // and nothing tells the caller that more were dropped.
    std::copy_n(found.begin(), *count, faces);
    return VSK_OK;
  });
}

VSK_API int32_t VSK_DetectFacialFeaturesInRegion(VSK_IMAGEHANDLE image, const TDetectedFace *face,
                                                 TPointi points[VSK_FEATURE_POINT_COUNT]) {
  // A box without positive width and height is refused before the library or handle is checked.
  if (face == nullptr || points == nullptr || face->width <= 0 || face->height <= 0)
    return VSK_ERR_BAD_ARGUMENT;
  return Guarded([&]() -> int32_t {
    std::shared_ptr<Image> source;
    if (int32_t status = DetectionImage(image, source); status != VSK_OK) return status;
    Landmarks68 landmarks;
    // The caller's points are written only after LocateLandmarks succeeds, so on any failure the
    // array is left as it was.
    if (int32_t status = LocateLandmarks(*source, *face, CurrentSettings(), landmarks);
        status != VSK_OK)
      return status;
    MapLandmarks(landmarks, points);
    return VSK_OK;
  });
}

}  // extern "C"

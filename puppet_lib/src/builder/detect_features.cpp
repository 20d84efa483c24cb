// VSK_DetectAvatarFeatures: the face an avatar is built from, and its points.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "builder/face_choice.h"
#include "common/export_guard.h"
#include "puppet_lib/puppet_lib.h"

namespace puppet {

// The eye offsets are taken in int64 before becoming float, so coordinates near the int32 limits
// do not overflow. Eyes at (100, 200) and (160, 200) give d = 60 and midpoint (130, 200), so the
// box runs from (64, 164) to (196, 307).
TCropBox FaceCropBox(const TPointi &leftEye, const TPointi &rightEye) {
  const float dx = static_cast<float>(int64_t{rightEye.x} - leftEye.x);
  const float dy = static_cast<float>(int64_t{rightEye.y} - leftEye.y);
  const double d = std::trunc(std::sqrt(dx * dx + dy * dy));
  const double cx = static_cast<float>(int64_t{leftEye.x} + rightEye.x) * 0.5f;
  const double cy = static_cast<float>(int64_t{leftEye.y} + rightEye.y) * 0.5f;
  return {std::trunc(cx - 1.1 * d), std::trunc(cy - 0.59 * d), std::trunc(cx + 1.1 * d),
          std::trunc(cy + 1.79 * d)};
}

bool CropBoxInside(const TCropBox &box, int32_t width, int32_t height) {
  // x2 and y2 must lie strictly below the size, so a box ending at x = width fails.
  return box.x1 >= 0 && box.y1 >= 0 && box.x2 < width && box.y2 < height;
}

int32_t WidestFace(const TDetectedFace *faces, int32_t count) {
  int32_t best = -1;
  int32_t bestWidth = -1;
  for (int32_t i = 0; i < count; ++i) {
    // The strict comparison keeps the earlier face when widths are equal. A width of -1 never
    // beats the starting -1, so a dropped face is never chosen again.
    if (faces[i].width > bestWidth) {
      best = i;
      bestWidth = faces[i].width;
    }
  }
  return best;
}

}  // namespace puppet

using namespace puppet;

extern "C" PUPPET_API int32_t VSK_DetectAvatarFeatures(VSK_IMAGEHANDLE photo, TPointi *out,
                                                       int32_t count) {
  return common::Guarded([&]() -> int32_t {
    // A negative count passes this check and copies nothing, just like zero.
    if (count > VSK_FEATURE_POINT_COUNT || (count > 0 && !out)) return PUPPET_ERR_FAILED;
    int32_t width = 0, height = 0;
    VSK_GetImageWidth(photo, &width);
    VSK_GetImageHeight(photo, &height);
    TDetectedFace faces[kMaxDetectedFaces] = {};
    int32_t found = 0;
    const int32_t detected = VSK_DetectMultipleFaces(photo, &found, faces, sizeof faces);
    if (detected < 0) return detected;
    // The detector fills at most the buffer's records, whatever count it says.
    found = std::clamp(found, 0, kMaxDetectedFaces);
    // Each pass either returns or marks its face as dropped, so the loop ends after at most
    // `found` faces, trying them widest first.
    for (int32_t face = WidestFace(faces, found); face >= 0; face = WidestFace(faces, found)) {
      TPointi points[VSK_FEATURE_POINT_COUNT] = {};
      const int32_t located = VSK_DetectFacialFeaturesInRegion(photo, &faces[face], points);
      // A locator failure ends the whole call rather than moving on to the next face.
      if (located < 0) return located;
      const TCropBox box =
          FaceCropBox(points[VSK_FP_LEFT_EYE_CENTRE], points[VSK_FP_RIGHT_EYE_CENTRE]);
      if (CropBoxInside(box, width, height)) {
        if (count > 0) std::memcpy(out, points, sizeof(TPointi) * static_cast<size_t>(count));
        return PUPPET_OK;
      }
      faces[face].width = -1;
    }
    return PUPPET_ERR_FAILED;
  });
}

// Choosing the face to build an avatar from: the widest detected face whose
// crop box around the eyes lies inside the photo.
#pragma once

#include <cstdint>

#include "visagekit/visagekit.h"

namespace puppet {

// Records a detection buffer holds (480 bytes of 24-byte records).
inline constexpr int32_t kMaxDetectedFaces = 20;

// The box cut around a face, from its two eye centres with d their distance
// (truncated) and (cx, cy) their midpoint: x from cx - 1.1 d to cx + 1.1 d,
// y from cy - 0.59 d to cy + 1.79 d, each end truncated toward zero.
struct TCropBox {
  double x1, y1, x2, y2;
};
TCropBox FaceCropBox(const TPointi &leftEye, const TPointi &rightEye);

// True when the box lies inside a width x height photo: x1 and y1 at least
// 0, x2 below width and y2 below height.
bool CropBoxInside(const TCropBox &box, int32_t width, int32_t height);

// The index of the widest face among the first `count` records (the first
// one wins a tie; a width of -1 marks a dropped face), or -1 when none is
// left.
int32_t WidestFace(const TDetectedFace *faces, int32_t count);

}  // namespace puppet

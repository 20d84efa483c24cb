// From the 68 landmarks of the shape model (iBUG numbering: 0-16 jaw from the
// image's left, 17-21 and 22-26 brows, 27-30 nose bridge, 31-35 nose base,
// 36-41 and 42-47 eyes, 48-59 outer lips, 60-67 inner lips) to the 66
// feature points of visagekit/feature_points.h.
#pragma once

#include <array>

#include "visagekit/feature_points.h"

namespace vsk {

struct LandmarkPoint {
  double x;
  double y;
};
using Landmarks68 = std::array<LandmarkPoint, 68>;

// Every feature point is a fixed weighted sum of landmarks (weights sum to
// one), so the mapping commutes with moving, turning and mirroring the face;
// coordinates are rounded to the nearest pixel, halves away from zero.
void MapLandmarks(const Landmarks68 &landmarks, TPointi points[VSK_FEATURE_POINT_COUNT]);

}  // namespace vsk

#include "feature_vertices.h"

#include <cmath>
#include <limits>
#include <vector>

#include "eye_regions.h"
#include "face_grid.h"
#include "head_shape.h"

namespace datagen {
namespace {

struct Place {
  int point;
  double x, y;
  bool outline;  // on the face's outline, where the surface turns sideways
};

// Feature places of an average face on the left half (x <= 0); the right
// half mirrors them through the point partner table. The build turns every
// face towards this head's grid with a pose fit over all 66 points, so an
// outline drawn higher than where the face library puts it on photographs
// reads as a head tipped back: the built head's jaw then lies above the
// photo's and its nose below. Taken against eyes, nose and mouth, the face
// library's outline starts a little below the eyes' level and runs lower
// down the jaw than the head's silhouette; the outline's places and the two
// upper jaw places lie a little over half way from the silhouette to it.
// The lowest jaw places and the chin move only a quarter of the way: the
// mask's fade follows them, and lower on the chin it would reach the chin's
// underside, which a raised or turned open head shows as faint slivers; and
// a face whose lower face is short for its eyes would be tipped forward.
constexpr Place kLeftPlaces[] = {
    {VSK_FP_LEFT_UPPER_LID_INNER, -0.45, 0.50, false},
    {VSK_FP_LEFT_UPPER_LID_OUTER, -0.70, 0.50, false},
    {VSK_FP_LEFT_LOWER_LID, -0.575, 0.30, false},
    {VSK_FP_LEFT_BROW_OUTER, -1.00, 0.64, false},
    {VSK_FP_LEFT_BROW_2, -0.85, 0.74, false},
    {VSK_FP_LEFT_BROW_MIDDLE, -0.65, 0.78, false},
    {VSK_FP_LEFT_BROW_4, -0.45, 0.77, false},
    {VSK_FP_LEFT_BROW_INNER, -0.24, 0.71, false},
    {VSK_FP_NOSE_TIP, 0.0, -0.26, false},
    {VSK_FP_NOSE_ROOT, 0.0, 0.40, false},
    {VSK_FP_LEFT_NOSE_WING, -0.27, -0.34, false},
    {VSK_FP_LEFT_NOSTRIL, -0.12, -0.42, false},
    {VSK_FP_LEFT_NOSE_SIDE, -0.18, 0.02, false},
    {VSK_FP_NOSE_BASE, 0.0, -0.47, false},
    {VSK_FP_UPPER_LIP_TOP, 0.0, -0.64, false},
    {VSK_FP_LEFT_UPPER_LIP_PEAK, -0.13, -0.66, false},
    {VSK_FP_LOWER_LIP_BOTTOM, 0.0, -1.03, false},
    {VSK_FP_LEFT_LOWER_LIP, -0.22, -0.99, false},
    {VSK_FP_LEFT_CHEEK, -0.65, -0.32, false},
    {VSK_FP_LEFT_CHEEK_OUTER, -1.00, -0.45, false},
    {VSK_FP_LEFT_OUTLINE_1, -1.27, 0.34, true},
    {VSK_FP_LEFT_OUTLINE_2, -1.27, 0.04, true},
    {VSK_FP_LEFT_OUTLINE_3, -1.24, -0.24, true},
    {VSK_FP_LEFT_OUTLINE_4, -1.20, -0.53, true},
    {VSK_FP_LEFT_OUTLINE_5, -1.11, -0.83, true},
    {VSK_FP_LEFT_JAW_1, -0.96, -1.12, true},
    {VSK_FP_LEFT_JAW_2, -0.74, -1.38, true},
    {VSK_FP_LEFT_JAW_3, -0.50, -1.52, true},
    {VSK_FP_CHIN, 0.00, -1.66, true},
};

// Mouth points pinned to grid cells: the corners and the inner lip.
struct Pin {
  int point;
  GridCell cell;
};

std::vector<Pin> MouthPins() {
  const int up = grid::kUpperLipRow, low = grid::kLowerLipRow, w = grid::kMouthHalfWidth;
  return {{VSK_FP_LEFT_MOUTH_CORNER, {up, -w}},    {VSK_FP_RIGHT_MOUTH_CORNER, {up, w}},
          {VSK_FP_LEFT_UPPER_INNER_LIP, {up, -5}}, {VSK_FP_UPPER_INNER_LIP, {up, 0}},
          {VSK_FP_RIGHT_UPPER_INNER_LIP, {up, 5}}, {VSK_FP_LEFT_LOWER_INNER_LIP, {low, -5}},
          {VSK_FP_LOWER_INNER_LIP, {low, 0}},      {VSK_FP_RIGHT_LOWER_INNER_LIP, {low, 5}}};
}

}  // namespace

int FeatureRegion(int p) {
  if (p == VSK_FP_LEFT_EYE_CENTRE || p == VSK_FP_LEFT_EYE_OUTER_CORNER ||
      p == VSK_FP_LEFT_EYE_INNER_CORNER)
    return kEye1;
  if (p == VSK_FP_RIGHT_EYE_CENTRE || p == VSK_FP_RIGHT_EYE_INNER_CORNER ||
      p == VSK_FP_RIGHT_EYE_OUTER_CORNER)
    return kEye2;
  return kFace;
}

// The front-facing vertex nearest to (x, y) in the frontal view, among the
// vertices the face's quads draw.
int NearestFacingVertex(const Region &face, double x, double y, bool outline) {
  const double minFacing = outline ? 0.05 : 0.3;
  std::vector<bool> drawn(face.vertices.size(), false);
  for (const Quad &q : face.quads) {
    for (int32_t i : q) drawn[i] = true;
  }
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < face.vertices.size(); ++i) {
    const Vec3 v = face.vertices[i];
    const double d = std::hypot(v.x - x, v.y - y);
    if (d >= bestDistance || !drawn[i] || v.z < -0.8 || HeadNormal(v).z < minFacing) continue;
    bestDistance = d;
    best = int(i);
  }
  return best;
}

FeatureVertices ChooseFeatureVertices(const Region &naturalNeutralFace,
                                      const FaceNumbering &numbering) {
  FeatureVertices map{};
  map.fill(-1);
  // The two eyes are mirror images with the same numbering.
  map[VSK_FP_LEFT_EYE_CENTRE] = map[VSK_FP_RIGHT_EYE_CENTRE] = eye::kCentre;
  map[VSK_FP_LEFT_EYE_OUTER_CORNER] = map[VSK_FP_RIGHT_EYE_OUTER_CORNER] = eye::kOuterCorner;
  map[VSK_FP_LEFT_EYE_INNER_CORNER] = map[VSK_FP_RIGHT_EYE_INNER_CORNER] = eye::kInnerCorner;
  for (const Pin &pin : MouthPins()) {
    map[pin.point] = numbering.number[grid::NaturalIndex(pin.cell.row, pin.cell.k)];
  }
  for (const Place &place : kLeftPlaces) {
    for (const double side : {-1.0, 1.0}) {
      const int point = side < 0 ? place.point : VSK_MIRROR_POINT[place.point];
      const int natural =
          NearestFacingVertex(naturalNeutralFace, -side * place.x, place.y, place.outline);
      map[point] = numbering.number[natural];
    }
  }
  return map;
}

}  // namespace datagen

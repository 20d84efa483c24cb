/*
 * Builds the frontal grids of the 66 feature points. FrontalGrid projects each point's chosen
 * vertex of a head to whole-pixel offsets from the picture centre. BabyGrid reshapes such an adult
 * grid about the midpoint between the two eye centres.
 */
#include "frontal_grids.h"

#include <cmath>

#include "frontal_projection.h"

namespace datagen {
namespace {

// The outline and jaw points are numbered 5 to 21 in the 66-point order.
bool IsOutline(int p) { return p >= VSK_FP_LEFT_JAW_1 && p <= VSK_FP_RIGHT_OUTLINE_4; }
bool IsEye(int p) {
  return p == VSK_FP_LEFT_EYE_CENTRE || p == VSK_FP_RIGHT_EYE_CENTRE ||
         (p >= VSK_FP_LEFT_UPPER_LID_INNER && p <= VSK_FP_RIGHT_EYE_OUTER_CORNER) ||
         p == VSK_FP_LEFT_UPPER_LID_OUTER || p == VSK_FP_RIGHT_UPPER_LID_OUTER;
}
bool IsNose(int p) {
  return p == VSK_FP_NOSE_TIP || p == VSK_FP_NOSE_ROOT ||
         (p >= VSK_FP_LEFT_NOSE_WING && p <= VSK_FP_NOSE_BASE);
}

}  // namespace

std::vector<GridPoint> FrontalGrid(const Head &head, const FeatureVertices &map) {
  std::vector<GridPoint> grid;
  for (int p = 0; p < VSK_FEATURE_POINT_COUNT; ++p) {
    // map[p] indexes the vertices of the region FeatureRegion(p) names, not one shared vertex
    // list.
    const PixelOffset o = ProjectFrontal(head[FeatureRegion(p)].vertices[map[p]], kRenderSize);
    grid.push_back({double(o.x), double(o.y)});
  }
  return grid;
}

std::vector<GridPoint> BabyGrid(const std::vector<GridPoint> &adult) {
  const GridPoint l = adult[VSK_FP_LEFT_EYE_CENTRE], r = adult[VSK_FP_RIGHT_EYE_CENTRE];
  // Every offset below is taken from this midpoint between the eye centres, so it stays fixed.
  const double ex = 0.5 * (l.x + r.x), ey = 0.5 * (l.y + r.y);
  std::vector<GridPoint> baby(adult.size());
  for (int p = 0; p < int(adult.size()); ++p) {
    double dx = adult[p].x - ex, dy = adult[p].y - ey;
    if (IsEye(p)) {
      // Bigger eyes about their own centres.
      const GridPoint c = dx < 0 ? l : r;
      // Example: a lid point 10 px right of its eye centre moves to 11.5 px; the centre itself
      // stays put.
      dx = (c.x - ex) + 1.15 * (adult[p].x - c.x);
      dy = (c.y - ey) + 1.15 * (adult[p].y - c.y);
    }
    if (IsNose(p)) dx *= 0.85;
    if (IsOutline(p)) dx *= 1.10;
    // With y down, the lower face shrinks more: dy 200 becomes 170, dy -100 becomes -92.
    dy *= dy > 0 ? 0.85 : 0.92;
    baby[p] = {std::round(ex + dx), std::round(ey + dy)};
  }
  return baby;
}

}  // namespace datagen

#include "fit/teeth.h"

#include "fit/region_ops.h"

namespace sculpt {

namespace {

bool IsSmiling(int32_t e) { return e == 2 || e == 3; }
bool IsOpen(int32_t e) { return e == 1 || e == 3; }

// Each vertex moves up by `rise`; smiling teeth also move back, further
// the further forward they stand than the region's first vertex (whose
// own, already moved, depth is the reference for the later ones).
void RaiseTeeth(TRegion &teeth, float rise, bool smiling) {
  for (TVector3f &v : teeth.vertices) {
    v.y += rise;
    if (smiling) v.z = v.z - ((teeth.vertices[0].z - v.z) * 0.4f + 0.07f);
  }
}

}  // namespace

void AdjustTeeth(TModel &model) {
  const int32_t e = model.expressionIndex;
  TRegion &upper = model.regions[SCULPT_REGION_UPPER_TEETH];
  TRegion &lower = model.regions[SCULPT_REGION_LOWER_TEETH];
  RaiseTeeth(upper, 0.1f, IsSmiling(e));
  RaiseTeeth(lower, 0.25f, IsSmiling(e));
  const TVector3f c = upper.vertices[0];
  ScaleRegion(upper, 0.95f, 0.9f, 0.5f, c.x, c.y, c.z);
  ScaleRegion(lower, 0.95f, 0.9f, 0.5f, c.x, c.y, c.z);
  if (!IsOpen(e)) return;
  float minY = 10.0f, maxY = -10.0f;
  for (const TVector3f &v : upper.vertices) {
    if (v.y < minY) minY = v.y;
    if (v.y > maxY) maxY = v.y;
  }
  const std::vector<TVector3f> &face = model.regions[SCULPT_REGION_FACE].vertices;
  const float a = face[kTeethFloorVertex].y - minY;
  const float b = static_cast<float>(face[kTeethAnchorVertex].y - (0.55 * maxY + 0.45 * minY));
  const float d = a > b ? a : b;
  for (TRegion *teeth : {&upper, &lower}) {
    for (TVector3f &v : teeth->vertices) v.y += d;
  }
}

}  // namespace sculpt

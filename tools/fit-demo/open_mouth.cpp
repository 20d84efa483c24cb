/*
 * Builds an open-mouth morph from a fitted model. It reads the fitted model's 66 feature points,
 * creates a second model of kind 1 as a copy of the fitted one, and then overwrites every vertex
 * of the copy with a displacement. The lower teeth move in full. The face region moves by a weight
 * that fades above the mouth, below the chin and towards the jaw's sides. Every other region gets
 * a zero displacement.
 */
#include "open_mouth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "visagekit/feature_points.h"

namespace demo {

namespace {

// Keeps each weight factor between 0 and 1, so the product of factors is also a fraction.
float Unit(float t) { return std::clamp(t, 0.0f, 1.0f); }

}  // namespace

int32_t MakeOpenMouthMorph(TModelHandle fitted, TModelHandle *morph) {
  TVector3f p[66];
  int32_t status = VSK_GetModel3DPoints(fitted, p);
  if (status == SCULPT_OK) status = VSK_InitModel(morph, 1);
  if (status == SCULPT_OK) status = VSK_CopyModel(fitted, *morph);
  int32_t regions = 0;
  if (status == SCULPT_OK) status = VSK_GetModelNumRegions(*morph, &regions);
  if (status != SCULPT_OK) return status;

  // Model y points up.
  const float mouthY = 0.5f * (p[VSK_FP_UPPER_INNER_LIP].y + p[VSK_FP_LOWER_INNER_LIP].y);
  const float chinY = p[VSK_FP_CHIN].y;
  const float centreX = 0.5f * (p[VSK_FP_LEFT_MOUTH_CORNER].x + p[VSK_FP_RIGHT_MOUTH_CORNER].x);
  const float halfJaw = 0.5f * std::fabs(p[VSK_FP_LEFT_JAW_1].x - p[VSK_FP_RIGHT_JAW_1].x);
  // Example: with mouthY 0 and chinY -10, depth is 10 and drop is 3. A face vertex at y -1 gets
  // below = 1/1.5 ≈ 0.67, and one at y -13 gets neck = 1 - 3/6 = 0.5.
  const float depth = mouthY - chinY;
  const float drop = 0.3f * depth;
  for (int32_t r = 0; r < regions; ++r) {
    int32_t n = 0;
    VSK_GetModelNumVertices(*morph, r, &n);
    std::vector<TVector3f> v(static_cast<size_t>(n));
    if (n > 0) VSK_GetModelRegionVertices(*morph, r, v.data());
    for (TVector3f &d : v) {
      float w = 0;
      if (r == SCULPT_REGION_LOWER_TEETH) {
        w = 1;
      } else if (r == SCULPT_REGION_FACE) {
        const float below = Unit((mouthY - d.y) / (0.15f * depth));
        const float neck = d.y < chinY ? Unit(1 - (chinY - d.y) / (0.6f * depth)) : 1.0f;
        const float across = Unit(1 - std::pow(std::fabs(d.x - centreX) / halfJaw, 2.0f));
        w = below * neck * across;
      }
      // The vertex position is read above and then replaced by the displacement: down by drop·w
      // and back by 0.3·drop·w.
      d = TVector3f{0, -drop * w, -0.3f * drop * w};
    }
    if (n > 0) VSK_SetModelRegionVertices(*morph, r, v.data());
  }
  return SCULPT_OK;
}

}  // namespace demo

// Expression classes and the alignment of texture points with model points.
#include <cmath>

#include "fit/fit_model.h"

namespace sculpt {

// Open takes precedence over smile only in the order of the returns; both tests read the same four
// points, so every uv maps to exactly one of the four classes.
TExpressionClass ClassifyExpression(const FeatureUv &uv) {
  const bool open = std::fabs(uv[61].y - uv[64].y) > 0.02f;
  const bool smile = (uv[4].y + uv[3].y) > (uv[64].y + uv[61].y) + 0.02f;
  if (open) return smile ? OpenSmile : OpenNeutral;
  return smile ? CloseSmile : CloseNeutral;
}

// Both flags turn OpenSmile into OpenNeutral and then into CloseNeutral, because the noSmile step
// runs first.
TExpressionClass RestrictExpression(TExpressionClass e, bool noSmile, bool noOpenMouth) {
  if (noSmile) {
    if (e == OpenSmile) e = OpenNeutral;
    if (e == CloseSmile) e = CloseNeutral;
  }
  if (noOpenMouth) {
    if (e == OpenSmile) e = CloseSmile;
    if (e == OpenNeutral) e = CloseNeutral;
  }
  return e;
}

PointAlignment AlignPointSets(const std::array<TVector3f, kFeaturePointCount> &model,
                              const FeatureUv &uv) {
  // One sixty-sixth, turning the sums over the 66 points into their means.
  constexpr float kOneIn66 = 0.015151516f;
  TPointf m0{0, 0}, q0{0, 0};
  for (int i = 0; i < kFeaturePointCount; ++i) {
    m0.x += model[i].x;
    m0.y += model[i].y;
    q0.x += uv[i].x;
    q0.y += uv[i].y;
  }
  m0 = TPointf{m0.x * kOneIn66, m0.y * kOneIn66};
  q0 = TPointf{q0.x * kOneIn66, q0.y * kOneIn66};
  float cross = 0, spread = 0;
  for (int i = 0; i < kFeaturePointCount; ++i) {
    const float qx = uv[i].x - q0.x, qy = uv[i].y - q0.y;
    cross += (model[i].x - m0.x) * qx + (model[i].y - m0.y) * qy;
    spread += qx * qx + qy * qy;
  }
  PointAlignment a{};
  // With both point sets centred, cross / spread is the least-squares factor for a uniform scale
  // with no rotation.
  const float s = cross / spread;
  // This t maps the uv mean exactly onto the model mean.
  const TPointf t{m0.x - s * q0.x, m0.y - s * q0.y};
  for (int i = 0; i < kFeaturePointCount; ++i) {
    a.targets[i] = TVector3f{s * uv[i].x + t.x, s * uv[i].y + t.y, model[i].z};
  }
  a.textureScale = 1.0f / s;
  // Texture from model: (P - t) / s. For example, s = 2 and t.x = 1 give model x 3 the value 3 *
  // 0.5 - 0.5 = 1.
  a.textureOffset = TPointf{t.x * (-1.0f / s), t.y * (-1.0f / s)};
  return a;
}

}  // namespace sculpt

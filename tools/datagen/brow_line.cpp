/*
 * Takes the left brow's five feature vertices from the generic close neutral face and gives the
 * line's height at any model x by folding x onto the left and interpolating.
 */
#include "brow_line.h"

#include <cmath>

#include <visagekit/feature_points.h>

namespace datagen {

double BrowLine::HeightAt(double x) const {
  // Folding x to -|x| lets the right side reuse the left points; the scan assumes their x rises
  // from outer to inner.
  const double at = -std::fabs(x);
  if (at <= left.front()[0]) return left.front()[1];
  for (size_t i = 1; i < left.size(); ++i) {
    const auto &a = left[i - 1], &b = left[i];
    if (at <= b[0]) return a[1] + (b[1] - a[1]) * (at - a[0]) / (b[0] - a[0]);
  }
  return left.back()[1];
}

BrowLine BrowLineOf(const GenericHead &g) {
  constexpr int kBrow[] = {VSK_FP_LEFT_BROW_OUTER, VSK_FP_LEFT_BROW_2, VSK_FP_LEFT_BROW_MIDDLE,
                           VSK_FP_LEFT_BROW_4, VSK_FP_LEFT_BROW_INNER};
  BrowLine line;
  for (size_t i = 0; i < line.left.size(); ++i) {
    const Vec3 v = g.heads[kCloseNeutral][kFace].vertices[g.map[kBrow[i]]];
    line.left[i] = {v.x, v.y};
  }
  return line;
}

}  // namespace datagen

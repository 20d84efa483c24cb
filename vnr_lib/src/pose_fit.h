// Head-pose fitting: orients a head model so that the projection of its 66
// feature points matches 66 target points.
//
// The fit reaches the head-model library through TPoseModelOps, so that it
// can be tested against a fake model; FP_FindFacePosition passes the
// library's own calls.
#pragma once

#include <cstdint>

#include "visagekit/feature_points.h"

namespace vnr {

struct TPoseModelOps {
  // The model's 66 feature points in model space, x, y, z per point.
  int32_t (*get3DPoints)(int32_t model, float xyz[66 * 3]);
  // Sets element `index` (column-major 4 x 4) of the model's deformation matrix.
  int32_t (*setMatrixElement)(int32_t model, int32_t index, float value);
  // The model's 66 projected feature points, relative to the image centre.
  int32_t (*get2DProjection)(int32_t model, TPointi points[66]);
};

// cX, cY, cZ: the x row; dX, dY, dZ: the y row; s, tx, ty: scale and shift.
struct TPoseResult {
  float cX = 0, cY = 0, cZ = 0, s = 0, dY = 0, dZ = 0, tx = 0, ty = 0, dX = 0;
};

// The six-point and forty-point subsets the fit runs over.
enum class TPoseSubset { kSix, kForty };

// The whole fit: solves the two rows, writes them into the model (elements
// 0, 4, 8 = x row, 1, 5, 9 = y row), then fits scale and shift of the new
// projection onto the targets. `mirror` allows taking the model's points
// mirrored when the detected and target faces lean opposite ways.
// Degenerate sums give 0 for the values they would divide.
TPoseResult FitPose(const TPoseModelOps &ops, int32_t model, const TPointi detected[66],
                    const TPointi target[66], TPoseSubset subset, bool mirror);

// One fitted row (x row or y row): its coefficients on the x, y and z columns.
struct TRow {
  float x, y, z;
};

// Keeps |x column| / |y column| (columns (c.x, d.x) and (c.y, d.y)) within
// 0.9..1.1 by scaling the x column; the ratio is a float compared with the
// double limits.
void ClampAspect(TRow &c, TRow &d);

// When (Z.X)(Y.X)(Z.Y) of the columns exceeds 1e-6, replaces the z column by
// the better of the two directions perpendicular to the x and y columns, at
// its own length; otherwise leaves it.
void Reorthogonalise(TRow &c, TRow &d);

// The left/right partner of each feature point (midline points are their own).
int32_t MirrorPointIndex(int32_t index);

}  // namespace vnr

// 4 x 4 matrices (column-major, element of row i and column j at 4j + i,
// points as column vectors), the perspective projection and the model-view
// of a posed model.
#pragma once

#include <array>
#include <cstdint>

#include "model.h"

namespace sculpt {

// M := M·N in single precision; N may be M.
void MultiplyMatrix(Matrix4 &M, const Matrix4 &N);
// M := M·P with P the symmetric frustum of vertical field of view `fovy`
// (degrees), width/height `aspect`, and near and far plane distances.
void ApplyPerspective(Matrix4 &M, float fovy, float aspect, float zNear, float zFar);
// M := M·R with R the right-handed turn by `angle` degrees about the axis
// (x, y, z), which must not be zero.
void ApplyRotation(Matrix4 &M, float angle, float x, float y, float z);

// Window position of a model-space point: eye = modelView·(x, y, z, 1);
// divided by w = -eye.z; x and y mapped into the viewport (x, y, width,
// height), window y up; winZ = (ndc z + 1) / 2. Returns false, leaving the
// outputs untouched, when w is 0.
bool ProjectPoint(float x, float y, float z, const Matrix4 &modelView, const Matrix4 &projection,
                  const std::array<int32_t, 4> &viewport, float &winX, float &winY, float &winZ);

struct ModelTransforms {
  Matrix4 projection;
  Matrix4 modelView;
};

// The projection (field of view p, aspect 1, planes d - 4 and d + 4) and the
// model-view of `model` for a camera at distance d: translation
// (0, 0.15, -d), the deformation matrix, the pose turns about x, y and z by
// angles[0..2] degrees (about fixed axes, x first), and the scales.
ModelTransforms BuildModelTransforms(const TModel &model, float p, float d);

}  // namespace sculpt

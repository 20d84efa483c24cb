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
// outputs untouched, when w is 0. Inline: the renderer projects every
// vertex of every frame.
inline bool ProjectPoint(float x, float y, float z, const Matrix4 &modelView,
                         const Matrix4 &projection, const std::array<int32_t, 4> &viewport,
                         float &winX, float &winY, float &winZ) {
  const Matrix4 &m = modelView;
  float e[4];
  for (int i = 0; i < 4; ++i) e[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
  const Matrix4 &p = projection;
  float c[3];
  for (int i = 0; i < 3; ++i)
    c[i] = p[i] * e[0] + p[4 + i] * e[1] + p[8 + i] * e[2] + p[12 + i] * e[3];
  const float w = -e[2];
  if (w == 0) return false;
  const float inv = static_cast<float>(1.0 / static_cast<double>(w));
  const float nx = c[0] * inv, ny = c[1] * inv, nz = c[2] * inv;
  winX = static_cast<float>((nx * 0.5 + 0.5) * viewport[2] + viewport[0]);
  winY = static_cast<float>((ny * 0.5 + 0.5) * viewport[3] + viewport[1]);
  winZ = static_cast<float>((nz + 1.0) * 0.5);
  return true;
}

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

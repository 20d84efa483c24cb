/*
 * Builds 4 x 4 column-major transforms by right-multiplying: each Apply function makes a factor
 * matrix and folds it into M through MultiplyMatrix, so the factor applied last acts on points
 * first. BuildModelTransforms uses this to make a projection and a model-view that scales, turns,
 * deforms and then translates a model's points.
 */
#include "transform.h"

#include <cmath>

#include "state.h"

namespace sculpt {

namespace {
constexpr float kPiF = 3.1415927f;
}  // namespace

void MultiplyMatrix(Matrix4 &M, const Matrix4 &N) {
  // Summing into r leaves every element of M unchanged until the whole product is built.
  Matrix4 r;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      r[4 * j + i] = M[i] * N[4 * j] + M[4 + i] * N[4 * j + 1] + M[8 + i] * N[4 * j + 2] +
                     M[12 + i] * N[4 * j + 3];
    }
  }
  M = r;
}

void ApplyPerspective(Matrix4 &M, float fovy, float aspect, float zNear, float zFar) {
  const float product = fovy * kPiF;
  // f is the tangent of half the field of view: fovy 90 gives tan(45 degrees) = 1, so P[5] = 1 and
  // P[0] = 1 / aspect.
  const float f = std::tan(static_cast<float>(static_cast<double>(product) / 360.0));
  const float top = zNear * f;
  const float right = top * aspect;
  const float twoNear = static_cast<float>(2.0 * zNear);
  Matrix4 P{};
  P[0] = twoNear / (2 * right);
  P[5] = twoNear / (2 * top);
  P[10] = (-zFar - zNear) / (zFar - zNear);
  P[11] = -1;
  P[14] = -(twoNear * zFar) / (zFar - zNear);
  MultiplyMatrix(M, P);
}

void ApplyRotation(Matrix4 &M, float angle, float x, float y, float z) {
  const float a = angle / 180 * kPiF;
  const float sn = std::sin(a), cs = std::cos(a);
  const float len = std::sqrt(x * x + y * y + z * z);
  x /= len;
  y /= len;
  z /= len;
  const float c1 = 1 - cs;
  Matrix4 R{};
  R[0] = x * x * c1 + cs;
  R[1] = x * y * c1 + z * sn;
  R[2] = x * z * c1 - y * sn;
  R[4] = x * y * c1 - z * sn;
  R[5] = y * y * c1 + cs;
  R[6] = y * z * c1 + x * sn;
  R[8] = x * z * c1 + y * sn;
  R[9] = y * z * c1 - x * sn;
  R[10] = z * z * c1 + cs;
  R[15] = 1;
  MultiplyMatrix(M, R);
}

namespace {

float DegreesToRadians(float degrees) {
  return static_cast<float>(static_cast<double>(degrees / 180) * 3.1415926);
}

}  // namespace

ModelTransforms BuildModelTransforms(const TModel &model, float p, float d) {
  ModelTransforms t{kIdentity, kIdentity};
  ApplyPerspective(t.projection, p, 1, d - 4, d + 4);

  Matrix4 translation = kIdentity;
  translation[13] = kCameraOffsetY;
  translation[14] = -d;
  MultiplyMatrix(t.modelView, translation);
  MultiplyMatrix(t.modelView, model.deformationMatrix);
  const float a = DegreesToRadians(model.angles[1]), b = DegreesToRadians(model.angles[2]);
  const float sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
  // The first two axes are x and y already turned by the later turns (x by angles[1] about y, then
  // by angles[2] about z; y by angles[2] about z). The three post-multiplied turns therefore
  // compose to Rz·Ry·Rx, which turns points about fixed axes, x first.
  ApplyRotation(t.modelView, model.angles[0], cb * ca, ca * sb, -sa);
  ApplyRotation(t.modelView, model.angles[1], -sb, cb, 0);
  ApplyRotation(t.modelView, model.angles[2], 0, 0, 1);
  Matrix4 scale = kIdentity;
  scale[0] = model.scales[0];
  scale[5] = model.scales[1];
  scale[10] = model.scales[2];
  MultiplyMatrix(t.modelView, scale);
  return t;
}

}  // namespace sculpt

// Matrices, the perspective, rotations and the model-view against closed forms.
#include "transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state.h"

using namespace sculpt;

namespace {

using Vec4 = std::array<double, 4>;

// Treats m as column-major, so the entry in row i and column j sits at index 4 * j + i and the
// translation lives in m[12..14]. For example, translate[12] = 5 gives r[0] = p[0] + 5 * p[3].
Vec4 Apply(const Matrix4 &m, Vec4 p) {
  Vec4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r[i] += m[4 * j + i] * p[j];
  }
  return r;
}

void ExpectNear(const Vec4 &a, const Vec4 &b, double tolerance) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

TEST(Matrix, MultiplyIsColumnMajorAndAllowsAliasing) {
  Matrix4 translate = kIdentity, scale = kIdentity;
  translate[12] = 5;  // x += 5
  scale[0] = 2;       // x *= 2
  Matrix4 m = translate;
  // MultiplyMatrix(m, scale) leaves translate·scale in m, so for (1, 0, 0, 1) the scale acts
  // first, giving 2, and the translation then adds 5, giving 7.
  MultiplyMatrix(m, scale);  // translate·scale: scale first
  ExpectNear(Apply(m, {1, 0, 0, 1}), {7, 0, 0, 1}, 0);
  Matrix4 square = translate;
  // Passing the same matrix as both operands checks aliasing: the product must still add 5 twice,
  // giving 10, and must not read a half-written result.
  MultiplyMatrix(square, square);
  EXPECT_EQ(square[12], 10);
}

TEST(Matrix, RotationMatchesRodrigues) {
  struct Case {
    float angle, x, y, z;
  };
  for (const Case c :
       {Case{90, 0, 0, 1}, Case{-35, 1, 0, 0}, Case{123, 1, 2, -2}, Case{10, 0, 3, 0}}) {
    SCOPED_TRACE(c.angle);
    Matrix4 m = kIdentity;
    ApplyRotation(m, c.angle, c.x, c.y, c.z);
    const double len = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
    const double k[3] = {c.x / len, c.y / len, c.z / len}, a = c.angle * M_PI / 180;
    const double v[3] = {0.3, -1.2, 2.0};
    // v cos a + (k x v) sin a + k (k.v)(1 - cos a)
    const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2],
                             k[0] * v[1] - k[1] * v[0]};
    Vec4 expected{};
    for (int i = 0; i < 3; ++i)
      expected[i] = v[i] * std::cos(a) + cross[i] * std::sin(a) + k[i] * kv * (1 - std::cos(a));
    expected[3] = 1;
    // The 1e-5 tolerance allows for angle and axis arriving as floats.
    ExpectNear(Apply(m, {v[0], v[1], v[2], 1}), expected, 1e-5);
  }
}

TEST(Matrix, PerspectiveIsTheSymmetricFrustum) {
  for (float fovy : {1.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(fovy);
    Matrix4 p = kIdentity;
    ApplyPerspective(p, fovy, 1.5f, 9.0f, 17.0f);
    // f is the cotangent of half of fovy, which is in degrees, hence the division by 360.
    const double f = 1 / std::tan(fovy * M_PI / 360);
    EXPECT_NEAR(p[0], f / 1.5, f * 1e-6);
    EXPECT_NEAR(p[5], f, f * 1e-6);
    // With near 9 and far 17, (far + near) / (near - far) = 26 / -8, and 2 * far * near / (near -
    // far) = -38.25.
    EXPECT_NEAR(p[10], -26.0 / 8, 1e-6);
    EXPECT_EQ(p[11], -1);
    EXPECT_NEAR(p[14], -2 * 9.0 * 17 / 8, 1e-5);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(p[i], 0) << i;
  }
}

TEST(Matrix, ProjectPointMapsTheAxisToTheViewportCentre) {
  Matrix4 view = kIdentity, proj = kIdentity;
  // The view pushes the origin 400 units in front of the camera, midway between near 396 and far
  // 404, so its depth lands close to 0.5.
  view[14] = -400;
  ApplyPerspective(proj, 1, 1, 396, 404);
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(ProjectPoint(0, 0, 0, view, proj, {0, 0, 511, 511}, x, y, z));
  EXPECT_EQ(x, 255.5f);
  EXPECT_EQ(y, 255.5f);
  EXPECT_NEAR(z, 0.5, 0.01);
  // A point on the camera plane cannot be projected; outputs stay.
  x = y = z = -7;
  // z = 400 becomes view depth 0, so w is 0 and the call fails without writing to x, y or z.
  EXPECT_FALSE(ProjectPoint(0, 0, 400, view, proj, {0, 0, 511, 511}, x, y, z));
  EXPECT_EQ(x, -7);
  EXPECT_EQ(z, -7);
}

TEST(ModelTransforms, PoseTurnsAboutFixedAxesXThenYThenZ) {
  TModel model;
  model.angles = {20, -30, 45};
  model.scales = {2, 1, 0.5f};
  model.deformationMatrix[12] = 0.25f;  // a shift in x after the pose
  const ModelTransforms t = BuildModelTransforms(model, 1, 400);
  const double ax = 20 * M_PI / 180, ay = -30 * M_PI / 180, az = 45 * M_PI / 180;
  Vec4 p = {0.4 * 2, -0.7 * 1, 1.2 * 0.5, 1};
  const auto turn = [](Vec4 v, int axis, double a) {
    // Rotates about the given axis within the plane of the next two axes in cyclic order: x turns
    // (y, z), y turns (z, x) and z turns (x, y).
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    const double vi = v[i], vj = v[j];
    v[i] = vi * std::cos(a) - vj * std::sin(a);
    v[j] = vi * std::sin(a) + vj * std::cos(a);
    return v;
  };
  // The x turn is innermost, so the pose applies x, then y, then z about fixed axes, after the
  // scales already folded into p.
  p = turn(turn(turn(p, 0, ax), 1, ay), 2, az);
  // After the pose come the deformation shift in x, kCameraOffsetY in y and the distance argument
  // of 400 taken from z.
  const Vec4 expected = {p[0] + 0.25, p[1] + kCameraOffsetY, p[2] - 400, 1};
  ExpectNear(Apply(t.modelView, {0.4, -0.7, 1.2, 1}), expected, 1e-4);
}

}  // namespace

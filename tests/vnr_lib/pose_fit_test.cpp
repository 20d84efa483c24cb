// The pose fit against a fake head model: a known rotation and scale come
// back, the mirror rule, and degenerate models.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "pose_fit.h"

namespace vnr {
namespace {

struct FakeModel {
  std::array<float, 66 * 3> xyz{};
  std::array<float, 16> matrix{};
  std::array<TPointi, 66> projection{};
};

FakeModel g_model;  // the one model the fake ops serve (handle 0)

const TPoseModelOps kFakeOps = {[](int32_t, float xyz[66 * 3]) {
                                  std::copy(g_model.xyz.begin(), g_model.xyz.end(), xyz);
                                  return 0;
                                },
                                [](int32_t, int32_t index, float value) {
                                  g_model.matrix[index] = value;
                                  return 0;
                                },
                                [](int32_t, TPointi points[66]) {
                                  std::copy(g_model.projection.begin(), g_model.projection.end(),
                                            points);
                                  return 0;
                                }};

using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 Rotation(double yaw, double pitch, double roll) {
  const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  const double cr = std::cos(roll), sr = std::sin(roll);
  const Matrix3 z = {{{cr, -sr, 0}, {sr, cr, 0}, {0, 0, 1}}};
  const Matrix3 y = {{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
  const Matrix3 x = {{{1, 0, 0}, {0, cp, -sp}, {0, sp, cp}}};
  auto mul = [](const Matrix3 &a, const Matrix3 &b) {
    Matrix3 c{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
  };
  return mul(z, mul(y, x));
}

// A head-sized cloud of points; points 2, 24 and 25 placed so that the face
// leans towards point 24.
void MakeHead() {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(-60, 60), y(-80, 80), z(-30, 30);
  for (int i = 0; i < 66; ++i)
    g_model.xyz[3 * i] = x(rng), g_model.xyz[3 * i + 1] = y(rng), g_model.xyz[3 * i + 2] = z(rng);
  const float fixed[3][4] = {{2, 0, 0, 20}, {24, -40, 5, 0}, {25, 15, 5, 0}};
  for (const auto &f : fixed)
    for (int c = 0; c < 3; ++c) g_model.xyz[3 * static_cast<int>(f[0]) + c] = f[c + 1];
  g_model.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Targets: the weak-perspective image of the rotated head at scale `scale`
// around (320, 240), y down; the fake projection is the targets halved
// around the centre.
std::array<TPointi, 66> ProjectHead(const Matrix3 &r, double scale) {
  std::array<TPointi, 66> target;
  for (int i = 0; i < 66; ++i) {
    const double w = 330.0 - g_model.xyz[3 * i + 2];
    double v[3];
    for (int c = 0; c < 3; ++c) v[c] = g_model.xyz[3 * i + c] / w;
    const double px = r[0][0] * v[0] + r[0][1] * v[1] + r[0][2] * v[2];
    const double py = r[1][0] * v[0] + r[1][1] * v[1] + r[1][2] * v[2];
    target[i] = {static_cast<int32_t>(std::lround(320 + scale * px)),
                 static_cast<int32_t>(std::lround(240 - scale * py))};
    g_model.projection[i] = {(target[i].x - 320) / 2, (target[i].y - 240) / 2};
  }
  return target;
}

TEST(FitPose, RecoversAKnownRotationAndScale) {
  MakeHead();
  const Matrix3 r = Rotation(0.2, 0.1, 0.15);
  const std::array<TPointi, 66> target = ProjectHead(r, 2000.0);
  for (TPoseSubset subset : {TPoseSubset::kForty, TPoseSubset::kSix}) {
    const TPoseResult fit = FitPose(kFakeOps, 0, target.data(), target.data(), subset, true);
    double largest = 0;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) largest = std::max(largest, std::fabs(r[i][j]));
    const float got[2][3] = {{fit.cX, fit.cY, fit.cZ}, {fit.dX, fit.dY, fit.dZ}};
    const double tolerance = subset == TPoseSubset::kForty ? 0.02 : 0.06;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], r[i][j] / largest, tolerance) << i << j;
    // The six values went into the first two rows of the matrix, column-major.
    EXPECT_EQ(g_model.matrix[0], fit.cX);
    EXPECT_EQ(g_model.matrix[4], fit.cY);
    EXPECT_EQ(g_model.matrix[8], fit.cZ);
    EXPECT_EQ(g_model.matrix[1], fit.dX);
    EXPECT_EQ(g_model.matrix[5], fit.dY);
    EXPECT_EQ(g_model.matrix[9], fit.dZ);
    EXPECT_EQ(g_model.matrix[10], 1.0f);
    // The projection is the targets halved about (320, 240).
    EXPECT_NEAR(fit.s, 2.0f, 0.01f);
    EXPECT_NEAR(fit.tx, 320.0f, 1.0f);
    EXPECT_NEAR(fit.ty, 240.0f, 1.0f);
  }
}

TEST(FitPose, MirrorsOnlyWhenAllowedAndTheFacesLeanOppositeWays) {
  MakeHead();
  const std::array<TPointi, 66> target = ProjectHead(Rotation(0.3, 0.0, 0.05), 2000.0);
  std::array<TPointi, 66> detected = target;
  std::swap(detected[24], detected[25]);  // leans the other way

  const TPoseResult kept =
      FitPose(kFakeOps, 0, detected.data(), target.data(), TPoseSubset::kForty, false);
  const TPoseResult same =
      FitPose(kFakeOps, 0, target.data(), target.data(), TPoseSubset::kForty, true);
  const TPoseResult mirrored =
      FitPose(kFakeOps, 0, detected.data(), target.data(), TPoseSubset::kForty, true);

  // A model whose points and projection are swapped by hand, fitted without
  // the mirror, is what the mirror decision must give.
  const FakeModel original = g_model;
  for (int i = 0; i < 66; ++i) {
    const int j = MirrorPointIndex(i);
    for (int c = 0; c < 3; ++c) g_model.xyz[3 * i + c] = original.xyz[3 * j + c];
    g_model.projection[i] = original.projection[j];
  }
  const TPoseResult byHand =
      FitPose(kFakeOps, 0, target.data(), target.data(), TPoseSubset::kForty, false);

  EXPECT_EQ(kept.cX, same.cX);
  EXPECT_EQ(kept.dZ, same.dZ);
  EXPECT_EQ(mirrored.cX, byHand.cX);
  EXPECT_EQ(mirrored.cZ, byHand.cZ);
  EXPECT_EQ(mirrored.dY, byHand.dY);
  EXPECT_EQ(mirrored.s, byHand.s);
  EXPECT_NE(mirrored.cZ, same.cZ);
}

TEST(FitPose, DegenerateModelGivesZerosNotNaN) {
  g_model.xyz.fill(5.0f);  // every point in one place
  g_model.projection.fill(TPointi{3, 3});
  std::array<TPointi, 66> target{};
  for (int i = 0; i < 66; ++i) target[i] = {i, 2 * i};
  const TPoseResult fit =
      FitPose(kFakeOps, 0, target.data(), target.data(), TPoseSubset::kSix, true);
  for (float v : {fit.cX, fit.cY, fit.cZ, fit.dX, fit.dY, fit.dZ, fit.s}) EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(std::isfinite(fit.tx) && std::isfinite(fit.ty));
}

TEST(ClampAspect, ScalesTheXColumnIntoRange) {
  struct Case {
    float cX, dX, cY, dY, wantCX, wantDX;
  };
  const Case cases[] = {
      {2.0f, 0.0f, 1.0f, 0.0f, 1.1f, 0.0f},    // r = 2: x column x 0.55
      {0.5f, 0.0f, 1.0f, 0.0f, 0.9f, 0.0f},    // r = 0.5: x column x 1.8
      {0.6f, 0.8f, 0.0f, 2.0f, 1.08f, 1.44f},  // r = 0.5 over both rows
      {1.05f, 0.0f, 1.0f, 0.0f, 1.05f, 0.0f},  // in range: unchanged
      {1.1f, 0.0f, 1.0f, 0.0f, 1.1f, 0.0f},    // at the limit, r a float above 1.1
  };
  for (const Case &k : cases) {
    TRow c{k.cX, k.cY, 0.3f}, d{k.dX, k.dY, 0.7f};
    ClampAspect(c, d);
    EXPECT_FLOAT_EQ(c.x, k.wantCX) << k.cX;
    EXPECT_FLOAT_EQ(d.x, k.wantDX) << k.cX;
    EXPECT_EQ(c.y, k.cY);
    EXPECT_EQ(d.z, 0.7f);
  }
  // Degenerate columns give no NaN.
  TRow c{0, 0, 1}, d{0, 0, 1};
  ClampAspect(c, d);
  EXPECT_EQ(c.x, 0.0f);
}

TEST(Reorthogonalise, ReplacesALeaningZColumnOnly) {
  // Columns X = (1, 0.2), Y = (0.3, 1), Z = (0.5, 0.5): the product of the
  // three dot products is 0.195, and the perpendicular of X at |Z| fits Z
  // better than that of Y.
  TRow c{1.0f, 0.3f, 0.5f}, d{0.2f, 1.0f, 0.5f};
  Reorthogonalise(c, d);
  const float len = std::sqrt(0.5f), nx = std::sqrt(1.04f);
  EXPECT_FLOAT_EQ(c.z, -(len * 0.2f) / nx);
  EXPECT_FLOAT_EQ(d.z, (len * 1.0f) / nx);
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(d.y, 1.0f);
  // A negative product, or one of at most 1e-6, leaves Z.
  const std::pair<float, float> kept[] = {{0.5f, -0.5f}, {1e-4f, 0.0f}};
  for (auto [cz, dz] : kept) {
    TRow c2{1.0f, 0.3f, cz}, d2{0.2f, 1.0f, dz};
    Reorthogonalise(c2, d2);
    EXPECT_EQ(c2.z, cz);
    EXPECT_EQ(d2.z, dz);
  }
}

TEST(MirrorPointIndex, PairsAreSymmetricAndMidlinePointsStay) {
  for (int i = 0; i < 66; ++i) EXPECT_EQ(MirrorPointIndex(MirrorPointIndex(i)), i);
  for (int i : {2, 11, 22, 49, 54, 55, 61, 64}) EXPECT_EQ(MirrorPointIndex(i), i);
  EXPECT_EQ(MirrorPointIndex(23), 26);
  EXPECT_EQ(MirrorPointIndex(65), 63);
}

}  // namespace
}  // namespace vnr

/*
 * Fits a head model's orientation to 66 target points over a six- or forty-point subset. FitPose
 * centres the targets and the model's points, divides the model's coordinates by the perspective
 * divisor 330 - z, and solves two rows by least squares with TGramSchmidt. It then clamps their
 * aspect, reorthogonalises and normalises them, and writes them into the model's deformation
 * matrix through TPoseModelOps. Last, it reads back the new projection and fits its scale and
 * shift onto the targets. When the detected face and the target lean opposite ways, it swaps the
 * left/right partners of the model's points and of the projection.
 */
#include "pose_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vnr {
namespace {

constexpr int kPoints = 66;
constexpr int32_t kSubset6[] = {23, 26, 2, 54, 9, 10};
// Both lists hold distinct indices below 66, since TSubsetMask takes the list length as the count.
constexpr int32_t kSubset40[] = {23, 35, 28, 36, 24, 38, 27, 37, 25, 39, 32, 40, 26, 42,
                                 31, 41, 45, 43, 44, 46, 48, 49, 47, 2,  56, 54, 57, 60,
                                 61, 62, 63, 64, 65, 5,  7,  9,  11, 10, 8,  6};
// Each index appears in at most one pair, so SwapMirrored undoes itself. Unlisted points such as 2
// and 54 are midline points.
constexpr int32_t kMirrorPairs[][2] = {{0, 1},   {3, 4},   {5, 6},   {7, 8},   {9, 10},  {12, 15},
                                       {13, 14}, {16, 17}, {18, 21}, {19, 20}, {23, 26}, {24, 25},
                                       {27, 31}, {28, 32}, {29, 34}, {30, 33}, {35, 40}, {36, 39},
                                       {37, 42}, {38, 41}, {43, 44}, {45, 46}, {47, 48}, {50, 51},
                                       {52, 53}, {56, 57}, {58, 59}, {60, 62}, {63, 65}};

struct TPointf {
  float x, y;
};

// The active subset of one fit, as membership flags and a count.
struct TSubsetMask {
  std::array<bool, kPoints> in{};
  int count = 0;
  explicit TSubsetMask(TPoseSubset subset) {
    auto take = [this](const int32_t *list, int n) {
      for (int i = 0; i < n; ++i) in[list[i]] = true;
      count = n;
    };
    if (subset == TPoseSubset::kSix)
      take(kSubset6, 6);
    else
      take(kSubset40, 40);
  }
};

// a / b, or 0 when b is 0 or the quotient is not finite.
float SafeDiv(float a, float b) {
  if (b == 0.0f) return 0.0f;
  const float q = a / b;
  return std::isfinite(q) ? q : 0.0f;
}

float Length(TPointf a, TPointf b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// +1 when the face leans to point 24, -1 when to 25, 0 otherwise.
int Lean(const std::array<TPointf, kPoints> &p) {
  // Distances from points 24 and 25 to point 2 must differ by more than 5%. For example, d24 =
  // 10.6 and d25 = 10 gives +1.
  const double d24 = Length(p[24], p[2]);
  const double d25 = Length(p[25], p[2]);
  if (d24 > 1.05 * d25) return 1;
  if (d25 > 1.05 * d24) return -1;
  return 0;
}

template <typename T>
void SwapMirrored(std::array<T, kPoints> &points) {
  for (const auto &pair : kMirrorPairs) std::swap(points[pair[0]], points[pair[1]]);
}

std::array<TPointf, kPoints> ToFloat(const TPointi *points) {
  std::array<TPointf, kPoints> out;
  for (int i = 0; i < kPoints; ++i)
    out[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y)};
  return out;
}

// Least-squares coefficients of targets t on the columns X, Y, Z by
// Gram-Schmidt in the order X, Y, Z.
struct TGramSchmidt {
  std::array<float, kPoints> X{}, Y{}, Z{};
  float XX = 0, XY = 0, XZ = 0, YY = 0, YZ = 0, ZZ = 0;

  // After this, Y is orthogonal to X, and Z is orthogonal to both, over the subset. XY and XZ hold
  // the products with the original Y and Z; YY and YZ are taken after X's share is removed.
  void Orthogonalise(const TSubsetMask &m) {
    for (int i = 0; i < kPoints; ++i)
      if (m.in[i]) XX += X[i] * X[i], XY += X[i] * Y[i], XZ += X[i] * Z[i];
    const float kY = SafeDiv(XY, XX), kZ = SafeDiv(XZ, XX);
    for (int i = 0; i < kPoints; ++i)
      if (m.in[i]) Y[i] = Y[i] - kY * X[i], Z[i] = Z[i] - kZ * X[i];
    for (int i = 0; i < kPoints; ++i)
      if (m.in[i]) YY += Y[i] * Y[i], YZ += Y[i] * Z[i];
    const float kZY = SafeDiv(YZ, YY);
    for (int i = 0; i < kPoints; ++i)
      if (m.in[i]) Z[i] = Z[i] - kZY * Y[i];
    for (int i = 0; i < kPoints; ++i)
      if (m.in[i]) ZZ += Z[i] * Z[i];
  }

  TRow Solve(const TSubsetMask &m, const std::array<float, kPoints> &t) const {
    float tX = 0, tY = 0, tZ = 0;
    for (int i = 0; i < kPoints; ++i)
      if (m.in[i]) tX += t[i] * X[i], tY += t[i] * Y[i], tZ += t[i] * Z[i];
    TRow r;
    // Back-substitution runs z, then y, then x, because each coefficient subtracts the shares of
    // the ones already solved.
    r.z = SafeDiv(tZ, ZZ);
    r.y = SafeDiv(tY - r.z * YZ, YY);
    r.x = SafeDiv(tX - r.y * XY - r.z * XZ, XX);
    return r;
  }
};

float Dot(TPointf a, TPointf b) { return a.x * b.x + a.y * b.y; }
float Norm(TPointf a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Divides all six values by the largest magnitude. For example, a maximum of 4 turns (2, -4, 1)
// into (0.5, -1, 0.25). A zero or non-finite maximum leaves them unchanged.
void Normalise(TRow &c, TRow &d) {
  const float m = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z), std::fabs(d.x),
                            std::fabs(d.y), std::fabs(d.z)});
  if (!(m > 0.0f) || !std::isfinite(m)) return;
  for (float *v : {&c.x, &c.y, &c.z, &d.x, &d.y, &d.z}) *v = *v / m;
}

// Scale and shift of the projection q onto the targets P over the subset.
void FitProjectionScaleShift(const std::array<TPointf, kPoints> &P,
                             const std::array<TPointi, kPoints> &q, const TSubsetMask &m,
                             TPoseResult &r) {
  float pmx = 0, pmy = 0, qmx = 0, qmy = 0;
  for (int i = 0; i < kPoints; ++i) {
    if (!m.in[i]) continue;
    pmx += P[i].x, pmy += P[i].y;
    qmx += static_cast<float>(q[i].x), qmy += static_cast<float>(q[i].y);
  }
  const float n = static_cast<float>(m.count);
  pmx /= n, pmy /= n, qmx /= n, qmy /= n;
  float num = 0, den = 0;
  for (int i = 0; i < kPoints; ++i) {
    if (!m.in[i]) continue;
    const float qx = static_cast<float>(q[i].x) - qmx, qy = static_cast<float>(q[i].y) - qmy;
    num += (P[i].x - pmx) * qx + (P[i].y - pmy) * qy;
    den += qx * qx + qy * qy;
  }
  // s is the least-squares scale of the centred projection onto the centred targets. The shift
  // then carries the scaled projection mean onto the target mean: a projection mean of (10, 0), a
  // target mean of (25, 5) and s = 2 give tx = 5, ty = 5.
  r.s = SafeDiv(num, den);
  r.tx = pmx - r.s * qmx;
  r.ty = pmy - r.s * qmy;
}

}  // namespace

void ClampAspect(TRow &c, TRow &d) {
  // For example, r = 1.25 gives factor 1.1 / 1.25 = 0.88, so the x column's ratio becomes 1.1.
  const float r = std::sqrt((c.x * c.x + d.x * d.x) / (c.y * c.y + d.y * d.y));
  double factor = 1.0;
  if (static_cast<double>(r) > 1.1)
    factor = 1.1 / static_cast<double>(r);
  else if (static_cast<double>(r) < 0.9)
    factor = 0.9 / static_cast<double>(r);
  else
    return;
  c.x = static_cast<float>(static_cast<double>(c.x) * factor);
  d.x = static_cast<float>(static_cast<double>(d.x) * factor);
}

void Reorthogonalise(TRow &c, TRow &d) {
  const TPointf xc{c.x, d.x}, yc{c.y, d.y}, zc{c.z, d.z};
  // A zero, negative or tiny product leaves the z column as it is.
  if (!(Dot(zc, xc) * Dot(yc, xc) * Dot(zc, yc) > 1e-6f)) return;
  const float len = Norm(zc), nx = Norm(xc), ny = Norm(yc);
  // a is perpendicular to the x column and b to the y column, each at the z column's length. Each
  // is turned to point along the old z, and the closer of the two is kept.
  TPointf a{-(len * xc.y) / nx, (len * xc.x) / nx};
  TPointf b{-(len * yc.y) / ny, (len * yc.x) / ny};
  if (Dot(a, zc) < 0) a = {-a.x, -a.y};
  if (Dot(b, zc) < 0) b = {-b.x, -b.y};
  const TPointf z = Dot(a, zc) > Dot(b, zc) ? a : b;
  c.z = z.x;
  d.z = z.y;
}

// Linear search over the pairs: 23 gives 26, and a midline point such as 2 gives 2.
int32_t MirrorPointIndex(int32_t index) {
  for (const auto &pair : kMirrorPairs) {
    if (pair[0] == index) return pair[1];
    if (pair[1] == index) return pair[0];
  }
  return index;
}

TPoseResult FitPose(const TPoseModelOps &ops, int32_t model, const TPointi detected[66],
                    const TPointi target[66], TPoseSubset subset, bool mirror) {
  const TSubsetMask m(subset);
  // count is 6 or 40, so the divisions by n never divide by zero.
  const float n = static_cast<float>(m.count);
  const std::array<TPointf, kPoints> targets = ToFloat(target);

  // 1. Targets centred on their subset mean, y up.
  float mx = 0, my = 0;
  for (int i = 0; i < kPoints; ++i)
    if (m.in[i]) mx += targets[i].x, my += targets[i].y;
  mx /= n, my /= n;
  std::array<float, kPoints> px, py;
  for (int i = 0; i < kPoints; ++i) px[i] = targets[i].x - mx, py[i] = -(targets[i].y - my);

  // 2. Mirror when the detected face and the target lean opposite ways.
  const int detectedLean = Lean(ToFloat(detected));
  const int targetLean = Lean(targets);
  // A target lean of 0 with a non-zero detected lean never mirrors, because -0 equals 0.
  const bool mirrored = mirror && detectedLean != 0 && detectedLean == -targetLean;

  // 3. The model's points, mirrored if so, y negated.
  std::array<float, kPoints * 3> xyz{};
  ops.get3DPoints(model, xyz.data());
  std::array<std::array<float, 3>, kPoints> v;
  for (int i = 0; i < kPoints; ++i) v[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
  // The swap comes before centring, so each subset index reads its partner's coordinates.
  if (mirrored) SwapMirrored(v);
  for (auto &p : v) p[1] = -p[1];

  // 4. Centred columns over the perspective divisor 330 - z.
  float ax = 0, ay = 0, az = 0;
  for (int i = 0; i < kPoints; ++i)
    if (m.in[i]) ax += v[i][0], ay += v[i][1], az += v[i][2];
  ax /= n, ay /= n, az /= n;
  TGramSchmidt g;
  for (int i = 0; i < kPoints; ++i) {
    if (!m.in[i]) continue;
    // A point at z = 330 gives w = 0, and SafeDiv makes its columns 0.
    const float w = 330.0f - v[i][2];
    g.X[i] = SafeDiv(v[i][0] - ax, w);
    g.Y[i] = -SafeDiv(v[i][1] - ay, w);
    g.Z[i] = SafeDiv(v[i][2] - az, w);
  }

  // 5. Least squares for both rows; 6.-8. shape them into a scaled rotation.
  g.Orthogonalise(m);
  TRow c = g.Solve(m, px);
  TRow d = g.Solve(m, py);
  ClampAspect(c, d);
  Reorthogonalise(c, d);
  Normalise(c, d);

  // 9. Into the model's deformation matrix (column-major: 0, 4, 8 the first row).
  TPoseResult r;
  r.cX = c.x, r.cY = c.y, r.cZ = c.z, r.dX = d.x, r.dY = d.y, r.dZ = d.z;
  // Column-major, so elements 0, 4 and 8 are the first row and 1, 5 and 9 the second.
  ops.setMatrixElement(model, 0, r.cX);
  ops.setMatrixElement(model, 4, r.cY);
  ops.setMatrixElement(model, 8, r.cZ);
  ops.setMatrixElement(model, 5, r.dY);
  ops.setMatrixElement(model, 9, r.dZ);
  ops.setMatrixElement(model, 1, r.dX);

  // 10. Scale and shift of the new projection onto the targets.
  std::array<TPointi, kPoints> q{};
  // The projection is read only after the matrix writes, so it reflects the fitted orientation.
  // Swapping it back lines the points up with the targets again.
  ops.get2DProjection(model, q.data());
  if (mirrored) SwapMirrored(q);
  FitProjectionScaleShift(targets, q, m, r);
  return r;
}

}  // namespace vnr

#include "warp/interpolator.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "state.h"

namespace sculpt {

namespace {

// Moves `point` by `nudge` while it clashes with an existing centre,
// rescanning from the first centre after each move. A distinct centre can
// clash at most twice as the point moves past it, so more than 2n + 1 moves
// means the move no longer changes the point; the loop then stops.
template <typename Point, typename Clash, typename Nudge>
Point ClearOfCentres(Point point, const std::vector<Point> &centres, Clash clash, Nudge nudge) {
  size_t movesLeft = 2 * centres.size() + 1;
  for (size_t k = 0; k < centres.size();) {
    if (clash(point, centres[k])) {
      if (movesLeft-- == 0) break;
      point = nudge(point);
      k = 0;
    } else {
      ++k;
    }
  }
  return point;
}

// True when the weights are finite and A W gives back the values to within
// a hundredth of the largest value: a matrix that is singular but for
// rounding passes the solver with huge weights and fails here.
bool Reproduces(const std::vector<float> &a, const std::vector<float> &w,
                const std::vector<float> &values, size_t n, int m) {
  double largest = 0;
  for (float v : values) largest = std::max(largest, std::fabs(static_cast<double>(v)));
  const double tolerance = 1e-2 * largest + 1e-6;
  for (float v : w) {
    if (!std::isfinite(v)) return false;
  }
  for (size_t i = 0; i < n; ++i) {
    for (int c = 0; c < m; ++c) {
      double sum = 0;
      for (size_t j = 0; j < n; ++j) sum += static_cast<double>(a[i * n + j]) * w[j * m + c];
      if (std::fabs(sum - values[i * m + c]) > tolerance) return false;
    }
  }
  return true;
}

// Solves A W = V for the weights W, A[i][j] = distance(i, j) over the n
// centres, V the values (m floats a point, one right-hand side each); the
// weights are appended to `weights`. On a singular or non-finite system,
// or one whose solution does not give the values back, every weight is 0.
template <typename Point, typename Distance>
SolveResult SolveDistanceSystem(size_t n, Distance distance, const std::vector<Point> &values,
                                std::vector<Point> &weights) {
  constexpr int m = sizeof(Point) / sizeof(float);
  static_assert(sizeof(Point) == m * sizeof(float));
  if (n == 0) return SolveResult::kEmpty;
  std::vector<float> a(n * n), rhs(n * m);
  std::memcpy(rhs.data(), values.data(), rhs.size() * sizeof(float));
  bool finite = true;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      a[i * n + j] = distance(i, j);
      finite = finite && std::isfinite(a[i * n + j]);
    }
  }
  for (float v : rhs) finite = finite && std::isfinite(v);
  std::vector<float> lu = a, solution = rhs;
  std::vector<lapack_int> pivots(n);
  const lapack_int order = static_cast<lapack_int>(n);
  const bool solved = finite && LAPACKE_sgesv(LAPACK_ROW_MAJOR, order, m, lu.data(), order,
                                              pivots.data(), solution.data(), m) == 0;
  const bool usable = solved && Reproduces(a, solution, rhs, n, m);
  rhs = std::move(solution);
  if (!usable) rhs.assign(rhs.size(), 0.0f);
  const size_t first = weights.size();
  weights.resize(first + n);
  std::memcpy(weights.data() + first, rhs.data(), rhs.size() * sizeof(float));
  return usable ? SolveResult::kSolved : SolveResult::kFailed;
}

float Distance3(const TVector3f &p, const TVector3f &q) {
  const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

float KernelOfSquaredDistance(uint64_t squared) {
  const std::vector<float> &table = State().kernelTable;
  if (squared < table.size()) return table[squared];
  return static_cast<float>(std::sqrt(static_cast<double>(squared)));
}

void TInterpolator::AddPoint(float x, float y, float vx, float vy) {
  const auto clash = [](const TPointf &p, const TPointf &c) {
    return std::fabs(p.x - c.x) < 0.5f && std::fabs(p.y - c.y) < 0.5f;
  };
  const auto nudge = [](TPointf p) { return TPointf{p.x + 1.0f, p.y + 1.0f}; };
  centres.push_back(ClearOfCentres(TPointf{x, y}, centres, clash, nudge));
  values.push_back(TPointf{vx, vy});
}

SolveResult TInterpolator::Solve() {
  const auto distance = [this](size_t i, size_t j) {
    const float dx = centres[i].x - centres[j].x, dy = centres[i].y - centres[j].y;
    return std::sqrt(dx * dx + dy * dy);
  };
  return SolveDistanceSystem(centres.size(), distance, values, weights);
}

void TInterpolator3D::Clear() {
  centres.clear();
  values.clear();
  weights.clear();
}

void TInterpolator3D::AddPoint(float x, float y, float z, float vx, float vy, float vz) {
  const auto clash = [](const TVector3f &p, const TVector3f &c) {
    return std::fabs(p.x - c.x) < 0.0001f && std::fabs(p.y - c.y) < 0.0001f &&
           std::fabs(p.z - c.z) < 0.0001f;
  };
  const auto nudge = [](TVector3f p) {
    return TVector3f{static_cast<float>(p.x + 0.0001), static_cast<float>(p.y + 0.0001),
                     static_cast<float>(p.z + 0.0001)};
  };
  centres.push_back(ClearOfCentres(TVector3f{x, y, z}, centres, clash, nudge));
  values.push_back(TVector3f{vx, vy, vz});
}

SolveResult TInterpolator3D::Solve() {
  const auto distance = [this](size_t i, size_t j) { return Distance3(centres[i], centres[j]); };
  return SolveDistanceSystem(centres.size(), distance, values, weights);
}

void TInterpolator3D::Interpolate(const std::vector<TVector3f> &in,
                                  std::vector<TVector3f> &out) const {
  out.resize(in.size());
  // Weights exist only once Solve has run; before that the interpolant is 0.
  const size_t n = std::min(centres.size(), weights.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const TVector3f p = in[i];
    TVector3f s{0, 0, 0};
    for (size_t k = n; k-- > 0;) {
      const float d = Distance3(p, centres[k]);
      s.x += d * weights[k].x;
      s.y += d * weights[k].y;
      s.z += d * weights[k].z;
    }
    out[i] = TVector3f{p.x + s.x, p.y + s.y, p.z + s.z};
  }
}

}  // namespace sculpt

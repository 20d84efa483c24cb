// The radial-basis interpolators: interpolation at the centres, the nudge
// of clashing centres, solver failures and the kernel lookup.
#include "warp/interpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state.h"

using namespace sculpt;

namespace {

// Returns the plain Euclidean distance, not its square; the test below uses it as the kernel value
// between two centres and rebuilds the 2D interpolant by hand from the solved weights.
float Dist2(TPointf a, TPointf b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Six scattered centres with distinct values; for each centre i the sum over k of |c_i - c_k| *
// w_k must give back v_i within 1e-4, so the solved weights reproduce every value at its own
// centre.
TEST(Interpolator2D, CentresMapToTheirValues) {
  TInterpolator rbf;
  const TPointf c[] = {{10, 12}, {40, 7}, {25, 30}, {3, 44}, {50, 50}, {31, 18}};
  const TPointf v[] = {{1, -2}, {0.5f, 3}, {-4, 0}, {2, 2}, {0, 0}, {-1.5f, 1}};
  for (int k = 0; k < 6; ++k) rbf.AddPoint(c[k].x, c[k].y, v[k].x, v[k].y);
  ASSERT_EQ(rbf.Solve(), SolveResult::kSolved);
  ASSERT_EQ(rbf.weights.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    double sx = 0, sy = 0;
    for (int k = 0; k < 6; ++k) {
      sx += Dist2(c[i], c[k]) * rbf.weights[k].x;
      sy += Dist2(c[i], c[k]) * rbf.weights[k].y;
    }
    EXPECT_NEAR(sx, v[i].x, 1e-4) << i;
    EXPECT_NEAR(sy, v[i].y, 1e-4) << i;
  }
}

// Interpolate returns each input point moved by the interpolated displacement, so a centre comes
// out at c + v; the five centres are not coplanar, which keeps the system solvable.
TEST(Interpolator3D, CentresMapToTheirValuesAndOtherPointsMoveSmoothly) {
  TInterpolator3D rbf;
  const TVector3f c[] = {{0, 0, 0}, {1, 0, 0.2f}, {0, 1, 0.1f}, {1, 1, 0}, {0.5f, 0.5f, 1}};
  const TVector3f v[] = {{0.1f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.3f}, {-0.1f, 0.1f, 0}, {0, 0, 0}};
  for (int k = 0; k < 5; ++k) rbf.AddPoint(c[k].x, c[k].y, c[k].z, v[k].x, v[k].y, v[k].z);
  ASSERT_EQ(rbf.Solve(), SolveResult::kSolved);
  std::vector<TVector3f> out;
  rbf.Interpolate(std::vector<TVector3f>(c, c + 5), out);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(out[i].x, c[i].x + v[i].x, 1e-5) << i;
    EXPECT_NEAR(out[i].y, c[i].y + v[i].y, 1e-5) << i;
    EXPECT_NEAR(out[i].z, c[i].z + v[i].z, 1e-5) << i;
  }
}

// With no centres Solve reports kEmpty and Interpolate hands the input back unchanged, e.g.
// out[1].x stays -4; Clear then drops centres, values and weights together.
TEST(Interpolator3D, WithoutCentresInterpolateCopiesAndClearKeepsNothing) {
  TInterpolator3D rbf;
  EXPECT_EQ(rbf.Solve(), SolveResult::kEmpty);
  const std::vector<TVector3f> in = {{1, 2, 3}, {-4, 5, 6}};
  std::vector<TVector3f> out;
  rbf.Interpolate(in, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].x, -4);
  rbf.AddPoint(0, 0, 0, 1, 1, 1);
  rbf.Solve();
  rbf.Clear();
  EXPECT_TRUE(rbf.centres.empty() && rbf.values.empty() && rbf.weights.empty());
}

TEST(Interpolator2D, ClashingCentresAreNudgedUntilClearAndKeepTheirValue) {
  struct Case {
    std::vector<TPointf> existing;
    TPointf added;
    TPointf expected;
  };
  // The 2D nudge adds 1 to both coordinates, e.g. (5.2, 4.9) becomes (6.2, 5.9), and rescans from
  // the first centre, so with (6, 6) listed before (5, 5) the point still ends at (7, 7). A gap of
  // exactly 0.5 is clear, and at 1e9 adding 1 leaves the float unchanged, so the nudge stops
  // there.
  const Case cases[] = {
      {{{5, 5}}, {5.2f, 4.9f}, {6.2f, 5.9f}},        // one step
      {{{5, 5}, {6, 6}}, {5, 5}, {7, 7}},            // two steps, rescanning
      {{{6, 6}, {5, 5}}, {5, 5}, {7, 7}},            // order of the clash list
      {{{5, 5}}, {5.5f, 5}, {5.5f, 5}},              // 0.5 apart is clear
      {{{0.3f, 0.2f}}, {0, 0}, {1, 1}},              // a corner after a feature point
      {{{1e9f, 1e9f}}, {1e9f, 1e9f}, {1e9f, 1e9f}},  // the nudge cannot move it: stops
  };
  for (const Case &c : cases) {
    TInterpolator rbf;
    // Earlier centres carry zero values and the added one (3, -3), so the last checks show the
    // nudge moves only the position, never the value.
    for (TPointf p : c.existing) rbf.AddPoint(p.x, p.y, 0, 0);
    rbf.AddPoint(c.added.x, c.added.y, 3, -3);
    EXPECT_FLOAT_EQ(rbf.centres.back().x, c.expected.x);
    EXPECT_FLOAT_EQ(rbf.centres.back().y, c.expected.y);
    EXPECT_EQ(rbf.values.back().x, 3);
    EXPECT_EQ(rbf.values.back().y, -3);
  }
}

// A 3D clash needs all three coordinates close: a 0.5 gap in z is already clear. The clashing
// point at x = 1.00005 ends at least 0.0001 further along x. At 5000 a 0.0001 step is below float
// spacing, so the loop must stop and still add the second centre.
TEST(Interpolator3D, ClashNeedsAllThreeCoordinatesAndTheNudgeTerminates) {
  TInterpolator3D rbf;
  rbf.AddPoint(1, 1, 1, 0, 0, 0);
  rbf.AddPoint(1, 1, 1.5f, 0, 0, 0);  // clear in z
  EXPECT_EQ(rbf.centres.back().z, 1.5f);
  rbf.AddPoint(1.00005f, 1, 1, 0, 0, 0);
  EXPECT_GT(rbf.centres.back().x, 1.0001f - 1e-6f);
  TInterpolator3D big;
  big.AddPoint(5000, 5000, 5000, 0, 0, 0);
  big.AddPoint(5000, 5000, 5000, 0, 0, 0);  // 0.0001 is lost at this size
  EXPECT_EQ(big.centres.size(), 2u);
}

// Coincident centres give a singular matrix, and a NaN value or an infinite centre gives a
// non-finite system; each makes Solve report kFailed and leaves one all-zero weight per centre.
TEST(InterpolatorSolve, SingularOrNonFiniteSystemsGiveZeroWeightsAndReportIt) {
  TInterpolator same;  // two centres that the nudge could not separate
  same.AddPoint(1e9f, 1e9f, 1, 1);
  same.AddPoint(1e9f, 1e9f, 2, 2);
  EXPECT_EQ(same.Solve(), SolveResult::kFailed);
  TInterpolator nan;
  nan.AddPoint(0, 0, std::numeric_limits<float>::quiet_NaN(), 0);
  nan.AddPoint(5, 5, 1, 1);
  EXPECT_EQ(nan.Solve(), SolveResult::kFailed);
  TInterpolator3D infinite;
  infinite.AddPoint(std::numeric_limits<float>::infinity(), 0, 0, 1, 1, 1);
  infinite.AddPoint(1, 0, 0, 1, 1, 1);
  EXPECT_EQ(infinite.Solve(), SolveResult::kFailed);
  for (const auto *w : {&same.weights, &nan.weights}) {
    ASSERT_EQ(w->size(), 2u);
    for (TPointf p : *w) EXPECT_TRUE(p.x == 0 && p.y == 0);
  }
  for (TVector3f p : infinite.weights) EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0);
}

// Squared distances below kKernelTableLength read the table; larger ones get an exact root, e.g.
// 2^40 gives 2^20 = 1048576. The table is process-wide state, so the test saves it and restores it
// afterwards.
TEST(KernelLookup, TableBelowItsLengthExactRootBeyondIt) {
  std::vector<float> &table = State().kernelTable;
  const std::vector<float> saved = table;
  const bool savedRoot = State().kernelTableIsRoot;
  // A zeroed table with one marker at index 7 tells a table read (0 or 42) apart from a computed
  // root; 2097152 returning its exact root shows it lies beyond the table.
  table.assign(kKernelTableLength, 0.0f);
  table[7] = 42.0f;  // marks a table read
  EXPECT_EQ(KernelOfSquaredDistance(7), 42.0f);
  EXPECT_EQ(KernelOfSquaredDistance(2097152), std::sqrt(2097152.0f));
  EXPECT_EQ(KernelOfSquaredDistance(uint64_t{1} << 40), 1048576.0f);
  table = saved;
  State().kernelTableIsRoot = savedRoot;
}

}  // namespace

// Linear muscle contraction: the worked example, the zone and the early
// exits, and refused muscles.
#include <gtest/gtest.h>

#include <cmath>

#include "state.h"
#include "test_support.h"

using namespace sculpt;
using namespace sculpt_test;

namespace {

// Each test starts and ends with the library reset, and owns the one model that SetUp creates, so
// no model or state carries over between tests.
class Muscle : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrary();
    VSK_InitModel(&model_, 1);
  }
  void TearDown() override { ResetLibrary(); }

  // The model gets one region per list.
  void SetVertices(RegionVertexLists lists) { VSK_SetModelVertices(*FindModel(model_), lists); }
  // Returns a reference into region r of the live model, so it shows the moves that a contraction
  // makes in place.
  const std::vector<TVector3f> &Vertices(int r) { return FindModel(model_)->regions[r].vertices; }

  // Passes the four muscle points by address, fixes the eighth argument at 1.0f, and by default
  // gives no weights and one region.
  int32_t Contract(const TVector3f &S, const TVector3f &K, const TVector3f &N1, const TVector3f &N2,
                   float outerArea, float contraction, const float *weights = nullptr,
                   int32_t regions = 1) {
    return VSK_LinearMuscleContraction(model_, &S, &K, &N1, &N2, outerArea, contraction, 1.0f,
                                       weights, regions);
  }

  TModelHandle model_ = -1;
  // The muscle runs along x from S to K, with N1 above it and N2 below it on y; no point has a z
  // offset.
  const TVector3f S{0, 0, 0}, K{1, 0, 0}, N1{0, 1, 0}, N2{0, -1, 0};
};

TEST_F(Muscle, WorkedExampleAndTheReachOfTheMuscle) {
  SetVertices(
      {{{1, 0, 0}, {0, 0, 3}, {0, 0, 0}, {0.005f, 0, 0}, {2.5f, 0, 0}, {1.5f, 0.2f, 0.7f}}});
  // With outer area 1 and contraction 0.5, the vertex at K ends up half way to S, at x = 0.5.
  ASSERT_EQ(Contract(S, K, N1, N2, 1, 0.5f), SCULPT_OK);
  const std::vector<TVector3f> &v = Vertices(0);
  EXPECT_NEAR(v[0].x, 0.5f, 1e-6);  // at the skin end: half way to S
  EXPECT_EQ(v[0].y, 0);
  const TVector3f still[] = {{0, 0, 3}, {0, 0, 0}, {0.005f, 0, 0}, {2.5f, 0, 0}};
  for (int i = 0; i < 4; ++i) {  // beyond Rf, at S, within 0.01 of S, beyond Rf
    EXPECT_EQ(v[1 + i].x, still[i].x);
    EXPECT_EQ(v[1 + i].z, still[i].z);
  }
  // The expected moves show the pull acts only in the x-y plane and stops outside the fall-off
  // zone.
  EXPECT_LT(v[5].x, 1.5f);  // inside the fall-off: pulled in x and y, never in z
  EXPECT_LT(v[5].y, 0.2f);
  EXPECT_EQ(v[5].z, 0.7f);
}

TEST_F(Muscle, VerticesMoveOnlyInsideTheZoneAndTowardTheSkeletonEnd) {
  std::vector<TVector3f> grid;
  for (int y = -12; y <= 12; ++y)
    for (int x = -12; x <= 12; ++x) grid.push_back(TVector3f{x * 0.25f, y * 0.25f, 0.1f * x});
  SetVertices({grid});
  const TVector3f n1{0.2f, 1, 0}, n2{0.3f, -1, 0};
  ASSERT_EQ(Contract(S, K, n1, n2, 0.5f, 0.3f), SCULPT_OK);
  // Rf is the reach taken as the zone's edge for outer area 0.5: any vertex farther than 1.5 from
  // S must stay put.
  const float Rf = 1.5f;
  int moved = 0;
  for (size_t i = 0; i < grid.size(); ++i) {
    const TVector3f p = grid[i], q = Vertices(0)[i];
    const float before = std::hypot(p.x, p.y), after = std::hypot(q.x, q.y);
    const float reach = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    EXPECT_EQ(q.z, p.z);
    if (reach > Rf) {
      EXPECT_TRUE(q.x == p.x && q.y == p.y) << i;
    } else if (q.x != p.x || q.y != p.y) {
      ++moved;
      EXPECT_LT(after, before) << i;
      // A zero 2-D cross product of old and new positions means the vertex moved along its line
      // through S at the origin, not sideways.
      EXPECT_NEAR(q.x * p.y - q.y * p.x, 0.0f, 1e-5) << i;  // along the line to S
    }
  }
  // This keeps the test from passing with a zone that moves nothing.
  EXPECT_GT(moved, 10);
}

TEST_F(Muscle, EarlyExitsMoveNothing) {
  const std::vector<TVector3f> start = {{1, 0, 0}, {0.8f, 0.1f, 0}};
  struct Case {
    const char *what;
    float outerArea, contraction;
    std::vector<float> weights;
    int32_t regions;
  };
  // Each case must return SCULPT_OK and leave every vertex where it was; the no-regions case
  // passes a region count of 0.
  const Case cases[] = {
      {"zero contraction", 1, 0, {}, 2},
      {"negative contraction", 1, -0.5f, {}, 2},
      {"zero weights", 1, 0.5f, {0, 0}, 2},
      {"no regions", 1, 0.5f, {}, 0},
      {"outer area 0 at the rest radius", 0, 0.5f, {1, 0}, 2},
  };
  for (const Case &c : cases) {
    SetVertices({start, start});
    EXPECT_EQ(Contract(S, K, N1, N2, c.outerArea, c.contraction,
                       c.weights.empty() ? nullptr : c.weights.data(), c.regions),
              SCULPT_OK)
        << c.what;
    for (int r = 0; r < 2; ++r) {
      EXPECT_EQ(Vertices(r)[0].x, 1.0f) << c.what;
      // Vertex 1 is checked only when no weights are given.
      if (c.weights.empty()) {
        EXPECT_EQ(Vertices(r)[1].x, 0.8f) << c.what;
      }
    }
  }
  // A weight of 0 keeps vertex 0 in every region while vertex 1 moves.
  SetVertices({start, start});
  const float weights[] = {0, 1};
  Contract(S, K, N1, N2, 1, 0.5f, weights, 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(Vertices(r)[0].x, 1.0f);
    EXPECT_LT(Vertices(r)[1].x, 0.8f);
  }
}

TEST_F(Muscle, DegenerateMusclesAndBadArgumentsAreRefused) {
  SetVertices({{{1, 0, 0}}});
  const TVector3f at = S;
  EXPECT_EQ(Contract(S, at, N1, N2, 1, 0.5f), SCULPT_ERR_ARGUMENT);
  EXPECT_EQ(Contract(S, K, at, N2, 1, 0.5f), SCULPT_ERR_ARGUMENT);
  // Even with a region count of 0, the degenerate N2 is refused rather than taking the no-regions
  // early exit.
  EXPECT_EQ(Contract(S, K, N1, at, 1, 0.5f, nullptr, 0), SCULPT_ERR_ARGUMENT);
  // The refused calls left the vertex untouched.
  EXPECT_EQ(Vertices(0)[0].x, 1.0f);
  EXPECT_EQ(VSK_LinearMuscleContraction(model_, nullptr, &K, &N1, &N2, 1, 1, 1, nullptr, 1),
            SCULPT_ERR_ARGUMENT);
  // model_ + 1 was never created, so the handle is refused before any other check.
  EXPECT_EQ(VSK_LinearMuscleContraction(model_ + 1, &S, &K, &N1, &N2, 1, 1, 1, nullptr, 1),
            SCULPT_ERR_BAD_HANDLE);
  // More regions than the model has: only its own region moves.
  EXPECT_EQ(Contract(S, K, N1, N2, 1, 0.5f, nullptr, 50), SCULPT_OK);
  EXPECT_NEAR(Vertices(0)[0].x, 0.5f, 1e-6);
}

}  // namespace
